/*
 * Parses the configuration text into a record that starts from its defaults and is overwritten key
 * by key. Only text that is not a JSON object fails the whole parse; a missing key is passed over
 * silently, and an unsuitable value adds a warning and leaves its field alone.
 */
#include "sdk/app_config.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

void Warn(std::vector<std::string>* warnings, const std::string& key, const char* want) {
    if (warnings) {
        warnings->push_back("\"" + key + "\" should be " + want + "; its default is kept");
    }
}

void ReadBool(const Json& j, const char* key, bool& out, std::vector<std::string>* warnings) {
    auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    if (!it->is_boolean()) {
        Warn(warnings, key, "true or false");
        return;
    }
    out = it->get<bool>();
}

// Returns true only when out was written, so the caller can tell a 0 in the file from a missing or
// refused value.
bool ReadInt(const Json& j, const char* key, int& out, std::vector<std::string>* warnings) {
    auto it = j.find(key);
    if (it == j.end()) {
        return false;
    }
    // The range is tested as long long, before narrowing to int: 3000000000 is refused rather than
    // wrapped. 2.0 is refused too, as it parses to a floating-point number.
    if (!it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > std::numeric_limits<int>::max()) {
        Warn(warnings, key, "a whole number of seconds, 0 or more");
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

std::optional<AppConfig> AppConfig::Parse(std::string_view text, std::string* error,
                                          std::vector<std::string>* warnings) {
    // The false turns exceptions off; bad text gives a discarded value instead.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) {
            *error = text.empty() ? "the file is empty" : "the file is not valid JSON";
        }
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) {
            *error = "the file does not hold a JSON object";
        }
        return std::nullopt;
    }
    AppConfig config;
    ReadBool(j, "IsTestAd", config.IsTestAd, warnings);
    ReadBool(j, "LogEnable", config.LogEnable, warnings);
    ReadBool(j, "ShowGM", config.ShowGM, warnings);
    ReadInt(j, "AdLoadCD", config.AdLoadCD, warnings);
    config.hasAdFirstLoadCD = ReadInt(j, "AdFirstLoadCD", config.AdFirstLoadCD, warnings);
    ReadBool(j, "IsShowBanner", config.IsShowBanner, warnings);
    ReadBool(j, "TestDevice", config.TestDevice, warnings);
    return config;
}
