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

// Whether a number member has no fractional part (3 and 3.0 do; 2.5, infinities and NaN do not).
inline bool JsonIsWhole(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return true;
    }
    if (!value.is_number_float()) {
        return false;
    }
    auto v = value.get<double>();
    return std::isfinite(v) && v == std::trunc(v);
}

// A number member as T, or nothing when it is not a whole number (2.5, "3") or out of T's
// range. JSON does not tell 3 from 3.0, so both are taken.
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
    } else if (JsonIsWhole(value)) {
        // Both bounds are exact as doubles; the upper one is exclusive.
        constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        auto v = value.get<double>();
        if (v >= low && v < high) {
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
    if (!std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

}  // namespace engine
