#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The application configuration record, read from "appconfig.json" in the packaged assets.
// A key the file lacks keeps its default.
struct AppConfig {
    static constexpr const char* kFileName = "appconfig.json";

    bool IsTestAd = false;
    bool LogEnable = false;
    bool ShowGM = false;
    int AdLoadCD = 0;       // seconds
    int AdFirstLoadCD = 0;  // seconds
    bool IsShowBanner = false;
    bool TestDevice = false;

    // Whether the file set AdFirstLoadCD (only then does it replace the facade's own delay).
    bool hasAdFirstLoadCD = false;

    // A record from the JSON text, or nothing when the text holds no JSON object (`error` then
    // says why). Keys of the wrong type keep their defaults and are named in `warnings`.
    static std::optional<AppConfig> Parse(std::string_view text, std::string* error = nullptr,
                                          std::vector<std::string>* warnings = nullptr);
};
