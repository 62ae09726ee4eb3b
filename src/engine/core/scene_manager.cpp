#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace fs = std::filesystem;

SceneManager::SceneManager(World& world, fs::path scenesDir, Compile compile)
    : world_(world), dir_(std::move(scenesDir)), compile_(std::move(compile)) {}

fs::path SceneManager::FileOf(const std::string& name) const {
    return dir_ / (name + ".json");
}

bool SceneManager::Exists(const std::string& name) const {
    // A name is a file name, never a path into other folders.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.starts_with('.')) {
        return false;
    }
    std::error_code ec;
    return fs::is_regular_file(FileOf(name), ec);
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

const ContentTree& SceneManager::Compiled(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        return *it->second;
    }
    std::string file = "Scenes/" + name + ".json";
    if (!Exists(name)) {
        throw ContentError("no scene \"" + name + "\" (" + file + ")");
    }
    auto text = ReadFile(FileOf(name));
    if (!text) {
        throw ContentError(file + ": cannot be read");
    }
    Json doc;
    try {
        doc = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        throw ContentError(file + ": " + e.what());
    }
    if (!doc.is_object() || !doc.contains("objects")) {
        throw ContentError(file + ": expected {\"objects\": [...]}");
    }
    auto tree = std::make_shared<const ContentTree>(compile_(doc.at("objects"), file));
    return *cache_.emplace(name, std::move(tree)).first->second;
}

void SceneManager::Check(const std::string& name) {
    Compiled(name);
}

void SceneManager::LoadScene(std::string name) {
    pending_ = std::move(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    op->SetProgress(0.0F);
    waiting_.push_back(op);
    pending_ = std::move(name);
    return op;
}

bool SceneManager::LoadNow(const std::string& name, std::string* error) {
    const ContentTree* tree = nullptr;
    try {
        tree = &Compiled(name);
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return false;
    }
    int old = world_.activeScene();
    // Objects made by the old scene's OnDestroy already belong to the new one.
    world_.SetActiveScene(nextHandle_++);
    if (old != World::kNoScene) {
        world_.DestroyScene(old);
        world_.FlushDestroyed();
    }
    activeName_ = name;
    ++loadCount_;
    tree->Instantiate(world_);
    if (onSceneLoaded) {
        onSceneLoaded(name);
    }
    return true;
}

void SceneManager::EndFrame() {
    if (!pending_) {
        return;
    }
    std::string name = std::move(*pending_);
    pending_.reset();
    auto waiting = std::move(waiting_);
    waiting_.clear();
    std::string error;
    if (!LoadNow(name, &error)) {
        Debug::LogError("scene \"" + name + "\" not loaded: " + error);
    }
    for (auto& op : waiting) {
        op->Complete();
    }
}

}  // namespace engine
