/*
 * Switches scenes at the end of a frame. A plain request only notes a name, while a staged one
 * parses its file on a worker thread, compiles it in a later frame and then notes its name the
 * same way. EndFrame moves the staged load on by one step and then carries out the noted switch,
 * which takes the compiled tree from the cache or builds it, destroys the old scene and
 * instantiates the new one. Operations of finished or superseded staged loads gather in one list,
 * which the next switch settles.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>

#include "engine/core/content_error.h"
#include "engine/core/content_tree.h"
#include "engine/core/fields.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A scene file read and parsed, or why it could not be.
struct Parsed {
    // Empty exactly when `error` holds the reason.
    std::optional<Json> objects;
    std::string error;
};

// Thread-safe: touches nothing but the file.
Parsed Parse(const ContentSource& content, const fs::path& path, const std::string& file) {
    auto text = content.Read(path);
    if (!text) {
        return {std::nullopt, file + ": cannot be read"};
    }
    Json doc;
    try {
        doc = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        return {std::nullopt, file + ": " + e.what()};
    }
    if (!doc.is_object() || !doc.contains("objects")) {
        return {std::nullopt, file + ": expected {\"objects\": [...]}"};
    }
    return {std::move(doc.at("objects")), {}};
}

}  // namespace

// The members tell the stage: a valid `parsing` means the worker's result is still to be taken,
// set `objects` mean compiling is next, and neither means the tree is cached and the switch can
// follow.
struct SceneManager::Staged {
    std::string name;
    std::future<Parsed> parsing;  // valid until the worker's result is taken
    std::optional<Json> objects;  // the parsed objects, until compiled
    std::shared_ptr<AsyncOperation> op;
};

SceneManager::SceneManager(World& world, const ContentSource& content, fs::path scenesDir,
                           Compile compile)
    : world_(world), content_(content), dir_(std::move(scenesDir)), compile_(std::move(compile)) {}

// Defaulted here, where Staged is complete, because the unique_ptr must be able to delete it.
SceneManager::~SceneManager() = default;

fs::path SceneManager::FileOf(const std::string& name) const {
    return dir_ / (name + ".json");
}

bool SceneManager::Exists(const std::string& name) const {
    // A name is a file name, never a path into other folders.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.starts_with('.')) {
        return false;
    }
    return content_.IsFile(FileOf(name));
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& file : content_.List(dir_)) {
        // Files in subfolders are passed over, since Exists refuses a name with a slash.
        if (file.parent_path() == dir_ && file.extension() == ".json") {
            names.push_back(file.stem().string());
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
    Parsed parsed = Parse(content_, FileOf(name), file);
    if (!parsed.objects) {
        throw ContentError(parsed.error);
    }
    return CompileObjects(name, *parsed.objects);
}

const ContentTree& SceneManager::CompileObjects(const std::string& name, const Json& objects) {
    // If compiling throws, the cache is left as it was.
    auto tree = std::make_shared<const ContentTree>(compile_(objects, "Scenes/" + name + ".json"));
    return *cache_.insert_or_assign(name, std::move(tree)).first->second;
}

// The compiled tree stays in the cache, so loading the scene afterwards reads no file.
void SceneManager::Check(const std::string& name) {
    Compiled(name);
}

void SceneManager::LoadScene(std::string name) {
    Supersede();
    pending_ = std::move(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    Supersede();
    auto op = std::make_shared<AsyncOperation>();
    op->SetProgress(0.0F);
    Staged staged{name, {}, {}, op};
    if (!cache_.contains(name)) {
        if (!Exists(name)) {
            std::string error = "no scene \"" + name + "\" (Scenes/" + name + ".json)";
            Debug::LogError("scene \"" + name + "\" not loaded: " + error);
            op->Fail(error);
            return op;
        }
        // std::async copies its arguments, so `content_` goes by cref and the worker reads through
        // the original, while the path and label are its own copies.
        staged.parsing = std::async(std::launch::async, &Parse, std::cref(content_), FileOf(name),
                                    "Scenes/" + name + ".json");
    }
    staged_ = std::make_unique<Staged>(std::move(staged));
    return op;
}

void SceneManager::Supersede() {
    if (staged_) {
        waiting_.push_back(std::move(staged_->op));
        // Waits for the worker, which only reads one file.
        staged_.reset();
    }
}

// Takes at most one step per call. An uncached scene needs at least three calls: one to take the
// parsed file (progress 0.5), one to compile it (0.9) and one to hand its name to the switch. A
// cached scene goes straight to the last.
void SceneManager::AdvanceStaged() {
    if (!staged_) {
        return;
    }
    Staged& staged = *staged_;
    // The reset destroys what `staged` refers to, so each caller returns right after this.
    auto fail = [this, &staged](const std::string& error) {
        Debug::LogError("scene \"" + staged.name + "\" not loaded: " + error);
        staged.op->Fail(error);
        staged_.reset();
    };
    if (staged.parsing.valid()) {
        // A zero wait only polls, so a slow read does not hold up the frame.
        if (staged.parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return;
        }
        Parsed parsed = staged.parsing.get();
        if (!parsed.objects) {
            fail(parsed.error);
            return;
        }
        staged.objects = std::move(parsed.objects);
        staged.op->SetProgress(kParsedProgress);
        return;
    }
    if (staged.objects) {
        try {
            CompileObjects(staged.name, *staged.objects);
        } catch (const std::exception& e) {
            fail(e.what());
            return;
        }
        staged.objects.reset();
        staged.op->SetProgress(kCompiledProgress);
        return;
    }
    pending_ = std::move(staged.name);
    waiting_.push_back(std::move(staged.op));
    staged_.reset();
}

bool SceneManager::LoadNow(const std::string& name, std::string* error) {
    const ContentTree* tree = nullptr;
    try {
        // Compiling comes before the world is touched, so a scene that fails here leaves the old
        // one in place.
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
    // Set before instantiating, so that anything asking for the active scene while the objects are
    // made gets the new name.
    activeName_ = name;
    ++loadCount_;
    tree->Instantiate(world_);
    if (onSceneLoaded) {
        onSceneLoaded(name);
    }
    return true;
}

void SceneManager::EndFrame() {
    AdvanceStaged();
    if (!pending_) {
        return;
    }
    // The request and its waiting operations are taken out before the switch runs. A scene
    // requested during the switch is thus kept for a later EndFrame instead of being wiped with
    // this one.
    std::string name = std::move(*pending_);
    pending_.reset();
    auto waiting = std::move(waiting_);
    waiting_.clear();
    std::string error;
    bool loaded = LoadNow(name, &error);
    if (!loaded) {
        Debug::LogError("scene \"" + name + "\" not loaded: " + error);
    }
    // Superseded operations share this outcome: after LoadSceneAsync("A") and then LoadScene("B"),
    // the operation for A completes once B is loaded.
    for (auto& op : waiting) {
        if (loaded) {
            op->Complete();
        } else {
            op->Fail(error);
        }
    }
}

}  // namespace engine
