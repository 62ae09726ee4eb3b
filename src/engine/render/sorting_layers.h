#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"

namespace engine {

// The sorting layers in drawing order, from ProjectSettings/SortingLayers.json
// ({"layers": ["Default", ...]}). An unknown name sorts as "Default".
class SortingLayers {
  public:
    SortingLayers() = default;
    explicit SortingLayers(std::vector<std::string> names);
    // The list in `file`; only "Default" when there is no file, and a logged error when the
    // file cannot be used.
    static SortingLayers Load(const ContentSource& content, const std::filesystem::path& file);

    int IndexOf(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<std::string> names_{"Default"};
    int default_ = 0;
};

}  // namespace engine
