// Finding and reading a table file; apart from the parser, which needs no engine.
#include "data/base_data.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"

std::filesystem::path BaseData::GetDataFilePath(std::string_view fileName) {
    // The engine's assets folder is the packaged-assets folder on every platform it runs on;
    // its content source reads what is there, files or a package's entries.
    return engine::Engine::Current().app().assetsDir / "Datas" / std::filesystem::path(fileName);
}

void BaseData::InitData(std::string_view fileName) {
    m_Num = 0;
    std::string displayName = "Datas/" + std::string(fileName);
    std::filesystem::path path = GetDataFilePath(fileName);
    auto text = engine::Engine::Current().content().Read(path);
    if (!text) {
        throw engine::ContentError(displayName + ": cannot be read (" + path.string() + ")");
    }
    ParseText(*text, displayName);
}
