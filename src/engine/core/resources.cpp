/*
 * Maps extensionless resource paths to files found under a root, and loads them through loaders
 * registered by suffix. The index is built at construction, while loaders are looked up at each
 * request, so they may be registered afterwards. Loaded assets are shared through a cache keyed by
 * file path. Queued requests wait for BeginFrame, which runs their load functions on the calling
 * thread.
 */
#include "engine/core/resources.h"

#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

ResourceStore::ResourceStore(const ContentSource& content, fs::path root)
    : content_(content), root_(std::move(root)) {
    Scan();
}

void ResourceStore::Scan() {
    index_.clear();
    for (const auto& file : content_.List(root_)) {
        std::string filename = file.filename().string();
        std::size_t dot = filename.find('.');
        // Skips names that start with a dot or have none, since they give no key or no suffix.
        if (dot == 0 || dot == std::string::npos) {
            continue;
        }
        // Splits at the first dot: "ui/button.prefab.json" under the root gets the key "ui/button"
        // and the suffix "prefab.json". Files that differ only in suffix share a key, in the order
        // the content source lists them.
        fs::path relative = file.parent_path().lexically_relative(root_) / filename.substr(0, dot);
        std::string key = relative.lexically_normal().generic_string();
        if (key.starts_with("./")) {
            key = key.substr(2);
        }
        index_[key].push_back({file, filename.substr(dot + 1)});
    }
}

void ResourceStore::RegisterLoader(const std::string& suffix, Loader loader) {
    loaders_[suffix] = std::move(loader);
}

std::vector<ResourceStore::File> ResourceStore::FilesOf(std::string_view path) const {
    auto it = index_.find(path);
    if (it == index_.end()) {
        return {};
    }
    std::vector<File> known;
    for (const auto& f : it->second) {
        if (loaders_.contains(f.suffix)) {
            known.push_back(f);
        }
    }
    return known;
}

std::shared_ptr<Asset> ResourceStore::LoadFileOrThrow(const File& file,
                                                      std::string_view resourcePath) {
    if (auto it = cache_.find(file.path); it != cache_.end()) {
        return it->second;
    }
    // A loader may ask the store for further resources. If a loads b and b asks for a again, a is
    // still in loading_, and the throw ends what would be endless recursion.
    if (loading_.contains(file.path)) {
        throw ContentError(file.path.string() + ": includes itself");
    }
    loading_.insert(file.path);
    std::shared_ptr<Asset> asset;
    try {
        asset = loaders_.at(file.suffix)(file.path, std::string(resourcePath));
    } catch (...) {
        // Must be undone on failure too, or a later attempt would be reported as including itself.
        loading_.erase(file.path);
        throw;
    }
    loading_.erase(file.path);
    // A null result is not cached, so the loader runs again at the next request. The resource path
    // is set only on the first load; later hits keep it.
    if (asset) {
        asset->SetResourcePath(std::string(resourcePath));
        cache_[file.path] = asset;
    }
    return asset;
}

// A path in failed_ is not tried again through Get or GetAll; LoadChecked does not consult the
// set.
std::shared_ptr<Asset> ResourceStore::LoadFile(const File& file, std::string_view resourcePath) {
    if (failed_.contains(file.path)) {
        return nullptr;
    }
    try {
        return LoadFileOrThrow(file, resourcePath);
    } catch (const std::exception& e) {
        // Logged once; the resource then reads as missing.
        failed_.insert(file.path);
        Debug::LogError(std::string("resource \"") + std::string(resourcePath) +
                        "\" failed to load: " + e.what());
        return nullptr;
    }
}

// Falls through to the next file of the same key when one fails or yields null.
std::shared_ptr<Asset> ResourceStore::Get(std::string_view path) {
    for (const auto& file : FilesOf(path)) {
        if (auto asset = LoadFile(file, path)) {
            return asset;
        }
    }
    return nullptr;
}

// Tries only the first file with a known suffix and lets its error reach the caller instead of
// logging it.
std::shared_ptr<Asset> ResourceStore::LoadChecked(std::string_view path) {
    auto files = FilesOf(path);
    if (files.empty()) {
        throw ContentError("no resource \"" + std::string(path) + "\"");
    }
    return LoadFileOrThrow(files.front(), path);
}

std::vector<std::shared_ptr<Asset>> ResourceStore::GetAll(std::string_view folder) {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    std::vector<std::shared_ptr<Asset>> out;
    for (const auto& [key, files] : index_) {
        // The added slash keeps "ui" from matching "uix/button"; an empty folder matches every
        // key.
        bool inside = prefix.empty() || key.starts_with(prefix + "/");
        if (!inside) {
            continue;
        }
        for (const auto& file : files) {
            if (loaders_.contains(file.suffix)) {
                if (auto asset = LoadFile(file, key)) {
                    out.push_back(asset);
                }
            }
        }
    }
    return out;
}

std::size_t ResourceStore::ReleaseUnused() {
    // A use count of 1 means the cache is the last owner. An asset held by another cached one can
    // go only after its holder, perhaps in a later call.
    return std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::vector<std::string> ResourceStore::Paths() const {
    std::vector<std::string> paths;
    for (const auto& [key, files] : index_) {
        paths.push_back(key);
    }
    return paths;
}

std::shared_ptr<ResourceRequest> ResourceStore::Enqueue(
    std::function<std::shared_ptr<Asset>()> load) {
    auto request = std::make_shared<ResourceRequest>();
    request->load_ = std::move(load);
    pending_.push_back(request);
    return request;
}

void ResourceStore::BeginFrame() {
    // Taking the whole list first means requests queued by a load or a completion wait for the
    // next call and cannot disturb this loop.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& request : due) {
        request->asset_ = request->load_();
        request->Complete();
    }
}

}  // namespace engine
