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
#include "engine/core/fields_fwd.h"
#include "engine/core/files.h"

namespace engine {

class ContentTree;
class World;

// Scenes by name from assets/Scenes/<name>.json ({"objects": [...]}), one at a time. A switch
// is requested during the frame and carried out at its end: the old scene's objects are
// destroyed, those marked to survive stay, the new scene's objects are made.
class SceneManager {
  public:
    using Compile = std::function<ContentTree(const Json& objects, const std::string& file)>;

    SceneManager(World& world, const ContentSource& content, std::filesystem::path scenesDir,
                 Compile compile);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void LoadScene(std::string name);
    // Loads in stages: the file is read and parsed on a worker thread, compiled on the main
    // thread at the end of a later frame, and switched to at the end of the frame after that
    // (objects of two scenes never live side by side, so the new scene is made in one go).
    // The progress rises with the stages; the operation completes when the switch has happened
    // or failed. A later request of either kind takes over; this one then completes with it.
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

    // The progress of a staged load once its file is parsed, and once it is compiled.
    static constexpr float kParsedProgress = 0.5F;
    static constexpr float kCompiledProgress = 0.9F;

  private:
    // A load in stages; it holds parsed JSON, which this header leaves to the .cpp.
    struct Staged;

    const ContentTree& Compiled(const std::string& name);
    const ContentTree& CompileObjects(const std::string& name, const Json& objects);
    void AdvanceStaged();
    // Hands a staged load over to the next switch.
    void Supersede();
    std::filesystem::path FileOf(const std::string& name) const;

    World& world_;
    const ContentSource& content_;
    std::filesystem::path dir_;
    Compile compile_;
    std::map<std::string, std::shared_ptr<const ContentTree>> cache_;
    std::optional<std::string> pending_;
    std::vector<std::shared_ptr<AsyncOperation>> waiting_;
    std::unique_ptr<Staged> staged_;
    std::string activeName_;
    int nextHandle_ = 2;
    std::int64_t loadCount_ = 0;
};

}  // namespace engine
