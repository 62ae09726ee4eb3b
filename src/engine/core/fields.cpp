/*
 * Reads vectors and colours from content JSON, given as an array by position or an object by key,
 * with numbers checked by ContentNumber; colours may also be hex strings.
 */
#include "engine/core/fields.h"

namespace engine {
namespace {

// A missing part takes the fallback and surplus array items are ignored: [1, 2] read as a Vec3
// gives (1, 2, 0).
float Number(const Json& j, std::size_t i, const char* key, float fallback) {
    if (j.is_array()) {
        return i < j.size() ? ContentNumber<float>(j[i]) : fallback;
    }
    return j.contains(key) ? ContentNumber<float>(j.at(key)) : fallback;
}

// Without this check a bare number would contain no keys and pass as all fallbacks.
void ExpectShape(const Json& j, const char* what) {
    if (!j.is_array() && !j.is_object()) {
        throw ContentError(std::string("expected ") + what);
    }
}

}  // namespace

void from_json(const Json& j, Vec2& v) {
    ExpectShape(j, "[x, y]");
    v = {Number(j, 0, "x", 0), Number(j, 1, "y", 0)};
}

void from_json(const Json& j, Vec3& v) {
    ExpectShape(j, "[x, y, z]");
    v = {Number(j, 0, "x", 0), Number(j, 1, "y", 0), Number(j, 2, "z", 0)};
}

void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        auto s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            throw ContentError("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
        }
        auto channel = [&](std::size_t at) {
            // Two hex digits become 0 to 1: in "#ff8000", channel(3) reads "80", so 128 / 255,
            // about 0.5.
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0F;
        };
        c = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0F};
        return;
    }
    ExpectShape(j, "[r, g, b, a]");
    c = {Number(j, 0, "r", 1), Number(j, 1, "g", 1), Number(j, 2, "b", 1), Number(j, 3, "a", 1)};
}

}  // namespace engine
