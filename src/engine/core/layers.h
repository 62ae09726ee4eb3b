#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Names of the 32 object layers, as the project's settings give them; layer 0 is "Default".
class LayerTable {
  public:
    static constexpr int kCount = 32;

    LayerTable() { names_[0] = "Default"; }
    void Set(int layer, std::string name) {
        if (layer >= 0 && layer < kCount) {
            names_[static_cast<std::size_t>(layer)] = std::move(name);
        }
    }
    std::optional<int> Find(std::string_view name) const {
        for (int i = 0; i < kCount; ++i) {
            if (!name.empty() && names_[static_cast<std::size_t>(i)] == name) {
                return i;
            }
        }
        return std::nullopt;
    }
    const std::string& Name(int layer) const {
        static const std::string none;
        return layer >= 0 && layer < kCount ? names_[static_cast<std::size_t>(layer)] : none;
    }
    // A mask of the named layers; unknown names add nothing.
    std::uint32_t Mask(std::initializer_list<std::string_view> names) const {
        std::uint32_t mask = 0;
        for (auto n : names) {
            if (auto layer = Find(n)) {
                mask |= 1U << static_cast<unsigned>(*layer);
            }
        }
        return mask;
    }

  private:
    std::vector<std::string> names_ = std::vector<std::string>(kCount);
};

}  // namespace engine
