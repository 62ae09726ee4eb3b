#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/async_operation.h"
#include "engine/core/files.h"

namespace engine {

// A resource load that completes in a later frame.
class ResourceRequest : public AsyncOperation {
  public:
    const std::shared_ptr<Asset>& asset() const { return asset_; }

  private:
    friend class ResourceStore;
    std::function<std::shared_ptr<Asset>()> load_;
    std::shared_ptr<Asset> asset_;
};

// The packaged resources under assets/Resources, addressed by path without extension
// ("UI/Canvas", "Music/Sound/ClickUI"). What a file holds is told by the part of its name
// after the first dot: "Canvas.json" is a template, "ClickUI.ogg" a clip. Each kind's loader
// is registered by the engine module that owns the kind. Loaded assets are kept and shared.
class ResourceStore {
  public:
    // Makes the asset in `file`; throws (ContentError or otherwise) when it cannot.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file,
                                                        const std::string& resourcePath)>;

    // The resources are the files of `content` under `root`.
    ResourceStore(const ContentSource& content, std::filesystem::path root);

    void RegisterLoader(const std::string& suffix, Loader loader);

    // The first asset stored under `path` that is an A (there may be a template and an image
    // of the same name); nothing when there is none or it fails to load (which is logged).
    template <class A>
    std::shared_ptr<A> Get(std::string_view path) {
        for (const auto& file : FilesOf(path)) {
            if (auto asset = std::dynamic_pointer_cast<A>(LoadFile(file, path))) {
                return asset;
            }
        }
        return nullptr;
    }
    // The first asset stored under `path`, of any kind.
    std::shared_ptr<Asset> Get(std::string_view path);
    // Every asset in the folder `folder` and below it.
    std::vector<std::shared_ptr<Asset>> GetAll(std::string_view folder);
    bool Exists(std::string_view path) const { return index_.contains(path); }
    std::vector<std::string> Paths() const;

    // Loads `path` (the first asset that is an A) and completes in the next frame.
    template <class A = Asset>
    std::shared_ptr<ResourceRequest> GetAsync(std::string_view path) {
        return Enqueue(
            [this, p = std::string(path)]() -> std::shared_ptr<Asset> { return Get<A>(p); });
    }
    // Completes the requests made before this frame.
    void BeginFrame();

    // Loads `path` like Get, but reports the failure instead of logging it.
    std::shared_ptr<Asset> LoadChecked(std::string_view path);

    // Drops the loaded assets that nothing else holds (a later Get loads them again);
    // returns how many.
    std::size_t ReleaseUnused();

    const std::filesystem::path& root() const { return root_; }
    // The bytes of `file`, one of the store's, for its loader.
    std::optional<std::string> Read(const std::filesystem::path& file) const {
        return content_.Read(file);
    }
    // Reads the folder again, for files added since (tests and content tools).
    void Rescan() { Scan(); }

  private:
    struct File {
        std::filesystem::path path;
        std::string suffix;
    };
    std::vector<File> FilesOf(std::string_view path) const;
    std::shared_ptr<Asset> LoadFile(const File& file, std::string_view resourcePath);
    std::shared_ptr<Asset> LoadFileOrThrow(const File& file, std::string_view resourcePath);
    void Scan();
    std::shared_ptr<ResourceRequest> Enqueue(std::function<std::shared_ptr<Asset>()> load);

    const ContentSource& content_;
    std::filesystem::path root_;
    std::map<std::string, std::vector<File>, std::less<>> index_;
    std::map<std::string, Loader> loaders_;
    std::map<std::filesystem::path, std::shared_ptr<Asset>> cache_;
    std::set<std::filesystem::path> failed_;
    std::set<std::filesystem::path> loading_;
    std::vector<std::shared_ptr<ResourceRequest>> pending_;
};

}  // namespace engine
