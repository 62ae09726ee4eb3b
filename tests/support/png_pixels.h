#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace testing_support {

// The colour of a pixel of a PNG, as r+g+b from 0 to 765; -1 when it cannot be read.
int Brightness(const std::filesystem::path& png, int x, int y);

// Every pixel's r+g+b, row by row from the top; nothing when the file cannot be read.
struct Brightnesses {
    int width = 0;
    int height = 0;
    std::vector<int> values;
    int At(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};
std::optional<Brightnesses> ReadBrightnesses(const std::filesystem::path& png);

}  // namespace testing_support
