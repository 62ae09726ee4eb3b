/*
 * Turns a project's list of layer names into draw ranks: a name's position in the list is its
 * rank, which the render system compares before a sprite's order within the layer. A file that is
 * absent or unusable yields the one-name list, so sprites can still be sorted.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

SortingLayers::SortingLayers(std::vector<std::string> names) : names_(std::move(names)) {
    // IndexOf falls back to this entry, so the list must hold it. When absent it goes in front and
    // shifts the rest: {"A", "B"} gives Default 0, A 1, B 2.
    auto it = std::find(names_.begin(), names_.end(), "Default");
    if (it == names_.end()) {
        names_.insert(names_.begin(), "Default");
        it = names_.begin();
    }
    default_ = static_cast<int>(it - names_.begin());
}

SortingLayers SortingLayers::Load(const ContentSource& content, const std::filesystem::path& file) {
    if (!content.IsFile(file)) {
        return {};
    }
    auto text = content.Read(file);
    try {
        if (!text) {
            // Thrown so that a failed read shares the log line and fallback of malformed JSON or a
            // missing "layers" key.
            throw std::runtime_error("cannot be read");
        }
        auto doc = nlohmann::json::parse(*text);
        return SortingLayers(doc.at("layers").get<std::vector<std::string>>());
    } catch (const std::exception& e) {
        Debug::LogError(file.string() + ": " + e.what() + "; sorting layers are only \"Default\"");
        return {};
    }
}

int SortingLayers::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return default_;
}

}  // namespace engine
