#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/fields.h"

namespace engine {

// Reads an enum from content by name (or by its number), naming the choices when the name is
// unknown, so that a typo in a prefab is reported instead of silently read as the first value.
template <class E>
void ReadEnum(const Json& j, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
    if (j.is_number_integer()) {
        auto index = j.get<int>();
        if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
            out = (names.begin() + index)->second;
            return;
        }
        throw ContentError("no choice number " + std::to_string(index));
    }
    if (j.is_string()) {
        auto name = j.get<std::string>();
        for (const auto& [n, value] : names) {
            if (n == name) {
                out = value;
                return;
            }
        }
    }
    std::string choices;
    for (const auto& [n, value] : names) {
        choices += (choices.empty() ? "" : ", ") + std::string(n);
    }
    throw ContentError("expected one of " + choices);
}

}  // namespace engine
