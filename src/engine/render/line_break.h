#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// The width of a run of UTF-8 text, in pixels.
using TextWidth = std::function<int(std::string_view)>;

// Breaks `utf8` into lines no wider than `maxWidth` (0 or less: only at line breaks), by the
// rules of the five interface languages: English and Korean break between words, Chinese and
// Japanese also between any two ideographs or kana, but not inside a run of katakana (a loan
// word) nor inside a short quote such as 「同意」; no line starts with closing punctuation, a
// prolonged-sound or iteration mark or a small kana, and none ends with an opening bracket.
// A paragraph does not end on a line of one or two characters when taking a word or two down
// from the line above keeps both within the width. A word wider than the line is cut where it
// has to be. Spaces at a break are dropped. The lines view `utf8`.
std::vector<std::string_view> BreakLines(std::string_view utf8, int maxWidth,
                                         const TextWidth& width);

}  // namespace engine
