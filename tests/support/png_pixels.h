#pragma once

#include <filesystem>

namespace testing_support {

// The colour of a pixel of a PNG, as r+g+b from 0 to 765; -1 when it cannot be read.
int Brightness(const std::filesystem::path& png, int x, int y);

}  // namespace testing_support
