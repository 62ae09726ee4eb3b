#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace engine {

// Numbers read from JSON that anyone may have written. nlohmann's get<T>() converts 1e300 to
// an int, or 1e39 to a float, with undefined behaviour; these refuse what does not fit.

// An integer member as T, or nothing when it is not an integer (2.5, 1e3, "3") or out of T's
// range.
template <std::integral T>
requires(!std::same_as<T, bool>) std::optional<T> JsonInteger(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (std::in_range<T>(v)) {
            return static_cast<T>(v);
        }
    } else if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (std::in_range<T>(v)) {
            return static_cast<T>(v);
        }
    }
    return std::nullopt;
}

// A number member as a finite float, or nothing when it is not a number or beyond float's range.
inline std::optional<float> JsonFloat(const nlohmann::json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    auto v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double{std::numeric_limits<float>::max()}) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

}  // namespace engine
