/*
 * Gives each test its own temporary assets and data folders and an engine that is made on first
 * use. Options count only until that moment, while assets may be written before or after it.
 */
#include "support/sandbox.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/core/files.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pondhop-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is taken from pattern afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::Write(const fs::path& relative, const std::string& contents) const {
    fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

Sandbox::Sandbox(double frameTime) {
    fs::create_directories(assets_.path() / "Scenes");
    fs::create_directories(assets_.path() / "Resources");
    options.assetsDir = assets_.path();
    options.dataDir = data_.path();
    options.headless = true;
    options.fixedDt = frameTime;
    options.seed = 1;
}

Sandbox::~Sandbox() {
    // The engine goes first, while its folders still exist.
    engine_.reset();
}

void Sandbox::Asset(const fs::path& relative, const std::string& contents) {
    assets_.Write(relative, contents);
    // A running engine has to rescan to notice the new file; one made later starts with it.
    if (engine_) {
        engine_->resources().Rescan();
    }
}

void Sandbox::LinkShipped(const fs::path& source) {
    // The constructor made this folder, and a link cannot be created over it. Afterwards, writing
    // under Resources would reach the source folder itself.
    fs::remove_all(assets_.path() / "Resources");
    fs::create_directory_symlink(source / "Resources", assets_.path() / "Resources");
    fs::create_directory_symlink(source / "ProjectSettings", assets_.path() / "ProjectSettings");
    if (engine_) {
        engine_->resources().Rescan();
    }
}

std::string Sandbox::CopyTransitionUi(const fs::path& source) {
    for (const char* file : {"Resources/UI/Canvas.json", "Resources/UI/EventSystem.json",
                             "Resources/UI/SwitchPanel.json", "Resources/UI/Switch/Iris.svg"}) {
        auto text = engine::ReadFile(source / file);
        if (!text) {
            // Names the first file that could not be read; an empty result means all were copied.
            return file;
        }
        Asset(file, *text);
    }
    return {};
}

engine::Engine& Sandbox::engine() {
    if (!engine_) {
        engine_ = std::make_unique<engine::Engine>(options);
    }
    return *engine_;
}

void Sandbox::Restart() {
    // The old engine is destroyed before its successor is built on the same folders and current
    // options.
    engine_.reset();
    engine();
}

}  // namespace testing_support
