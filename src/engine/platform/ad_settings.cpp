/*
 * Turns ad settings from a JSON file and from a key=value string into one checked AdSettings. Both
 * readers copy a base and hand each key, with its value as text, to Apply, so the two sources
 * share the same ranges and error wording. The file is read first and its result becomes the base
 * for the string, which is how the string wins. The first error ends the reading with no settings
 * at all, so a half-changed copy is not returned.
 */
#include "engine/platform/ad_settings.h"

#include <charconv>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/strings.h"

namespace engine::platform {

namespace {

constexpr double kMaxLatency = 3600;

AdSettingsResult Fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

// The whole text must be one number: "0.5x" stops at the x, short of the end, and is refused.
// from_chars also accepts "inf" and "nan", so isfinite is needed; a NaN would pass the range tests
// in Apply, since its comparisons are false.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// One key with its value as written; empty on success.
std::string Apply(AdSettings& s, const std::string& key, const std::string& value) {
    if (key == "fill") {
        auto v = Number(value);
        if (!v || *v < 0 || *v > 1) {
            return "fill must be a number from 0 to 1, not '" + value + "'";
        }
        s.fill = *v;
    } else if (key == "latency") {
        auto v = Number(value);
        if (!v || *v < 0 || *v > kMaxLatency) {
            return "latency must be a number of seconds from 0 to 3600, not '" + value + "'";
        }
        s.latency = *v;
    } else if (key == "showfail") {
        if (value != "0" && value != "1") {
            return "showfail must be 0 or 1, not '" + value + "'";
        }
        s.showFail = value == "1";
    } else {
        return "unknown ad setting '" + key + "' (known: fill, latency, showfail)";
    }
    return {};
}

}  // namespace

AdSettingsResult ParseAdSettings(const std::string& text, const AdSettings& base) {
    AdSettings s = base;
    // Blank text has to be caught here, because the loop below would report it as an empty
    // setting.
    if (Trim(text).empty()) {
        return {s, {}};
    }
    std::set<std::string> seen;
    std::size_t start = 0;
    // The <= gives a trailing comma its own pass: after "fill=1," start is 7, equal to the size,
    // and the empty piece is an error.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start,
                               (comma == std::string::npos ? text.size() : comma) - start);
        std::string pair(Trim(piece));
        if (pair.empty()) {
            return Fail("ad settings: an empty setting in '" + text +
                        "'; write key=value pairs separated by commas");
        }
        std::size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            return Fail("ad settings: '" + pair + "' has no value; write key=value");
        }
        std::string key(Trim(std::string_view(pair).substr(0, eq)));
        std::string value(Trim(std::string_view(pair).substr(eq + 1)));
        if (key.empty() || value.empty()) {
            return Fail("ad settings: '" + pair + "' needs a key and a value");
        }
        if (!seen.insert(key).second) {
            return Fail("ad settings: " + key + " is given twice");
        }
        if (std::string error = Apply(s, key, value); !error.empty()) {
            return Fail("ad settings: " + error);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return {s, {}};
}

AdSettingsResult LoadAdSettingsFile(const std::filesystem::path& file, const AdSettings& base) {
    FileRead read = ReadRegularFile(file, 1 << 16);
    if (read.absent()) {
        return {base, {}};
    }
    if (!read.read()) {
        return Fail(file.string() + ": cannot be read (" + read.error + ")");
    }
    // The false turns exceptions off; malformed text gives a discarded value instead, tested next.
    nlohmann::json doc = nlohmann::json::parse(read.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return Fail(file.string() + ": not a JSON object");
    }
    AdSettings s = base;
    for (const auto& [key, value] : doc.items()) {
        std::string written;
        if (value.is_boolean() && key == "showfail") {
            written = value.get<bool>() ? "1" : "0";
        } else if (value.is_number()) {
            // Numbers go back to text so that Apply judges them as it does the string's. For
            // showfail this means 1 is accepted, but 1.0 is written "1.0" and refused.
            written = value.dump();
        } else {
            written = value.dump();
            // An unknown key is let through whatever its type, so that Apply reports it as
            // unknown.
            if (key == "fill" || key == "latency" || key == "showfail") {
                return Fail(file.string() + ": " + key + " must be a number, not " + written);
            }
        }
        if (std::string error = Apply(s, key, written); !error.empty()) {
            return Fail(file.string() + ": " + error);
        }
    }
    return {s, {}};
}

AdSettingsResult ResolveAdSettings(const std::filesystem::path& dataDir,
                                   const std::optional<std::string>& option) {
    AdSettingsResult fromFile = LoadAdSettingsFile(dataDir / kAdSettingsFile);
    // A file that fails ends here even when an option was given.
    if (!fromFile || !option) {
        return fromFile;
    }
    return ParseAdSettings(*option, *fromFile.settings);
}

}  // namespace engine::platform
