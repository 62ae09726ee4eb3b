#pragma once

#include <string>
#include <string_view>

namespace engine {

// `s` in double quotes, as messages name a key, a state or a path.
inline std::string Quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted += s;
    quoted += '"';
    return quoted;
}

// `s` without the ASCII white space (space, tab, line breaks) at either end.
inline std::string_view Trim(std::string_view s) {
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    std::size_t first = s.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

}  // namespace engine
