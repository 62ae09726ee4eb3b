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

// The smallest box of pixels whose alpha is above `alphaAbove`, in pixels from the top left of
// an image (PNG or SVG at its own size); nothing when the file cannot be read or shows nothing.
struct InkBox {
    int width = 0;  // of the whole image
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;  // one past the last column that shows
    int bottom = 0;
};
std::optional<InkBox> ReadInkBox(const std::filesystem::path& image, int alphaAbove);

}  // namespace testing_support
