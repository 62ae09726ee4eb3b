#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Language {

// Fills the numbered placeholders of `format` ("{0}", "{1,-6}", "{2:format}") with `args`;
// "{{" and "}}" stand for braces. A format string is ignored, as texts have none. Nothing,
// with the reason in `error`, for a malformed format or a placeholder without an argument.
std::optional<std::string> FormatComposite(std::string_view format,
                                           const std::vector<std::string>& args,
                                           std::string* error = nullptr);

// Every backslash followed by "n" replaced by a line break.
std::string ReplaceEscapedNewlines(std::string_view text);

}  // namespace Language
