#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/content_tree.h"

namespace engine {

class World;

// Scenes by name from assets/Scenes/<name>.json ({"objects": [...]}), one at a time. A switch
// is requested during the frame and carried out at its end: the old scene's objects are
// destroyed, those marked to survive stay, the new scene's objects are made.
class SceneManager {
  public:
    using Compile = std::function<ContentTree(const Json& objects, const std::string& file)>;

    SceneManager(World& world, std::filesystem::path scenesDir, Compile compile);

    void LoadScene(std::string name);
    // Completes when the switch has happened (or failed).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
    // Switches now; false with a message when the scene cannot be read.
    bool LoadNow(const std::string& name, std::string* error = nullptr);
    // Checks a scene without loading it; throws ContentError.
    void Check(const std::string& name);

    const std::string& activeSceneName() const { return activeName_; }
    bool IsActive(std::string_view name) const {
        return !activeName_.empty() && activeName_ == name;
    }
    bool Exists(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    std::int64_t loadCount() const { return loadCount_; }

    // Called by the frame at its end.
    void EndFrame();

    // Told after every switch, with the new scene's name.
    std::function<void(const std::string&)> onSceneLoaded;

  private:
    const ContentTree& Compiled(const std::string& name);
    std::filesystem::path FileOf(const std::string& name) const;

    World& world_;
    std::filesystem::path dir_;
    Compile compile_;
    std::map<std::string, std::shared_ptr<const ContentTree>> cache_;
    std::optional<std::string> pending_;
    std::vector<std::shared_ptr<AsyncOperation>> waiting_;
    std::string activeName_;
    int nextHandle_ = 2;
    std::int64_t loadCount_ = 0;
};

}  // namespace engine
