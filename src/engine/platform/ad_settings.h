#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::platform {

// How the simulated ad network behaves. Set by "ads.json" in the data folder and by the
// `--ads` settings string, the string winning.
struct AdSettings {
    double fill = 1.0;      // `fill`: the share of loads that get an ad, 0 to 1
    double latency = 1.0;   // `latency`: seconds a load takes, in real time
    bool showFail = false;  // `showfail`: every show fails
    // Not in the settings string: for tests and tools.
    double initLatency = 0.2;                // seconds until initialisation completes
    double interstitialCountdown = 3.0;      // real seconds before an interstitial can be closed
    double rewardedCountdown = 5.0;          // real seconds a rewarded ad must stay up to reward
    std::optional<unsigned long long> seed;  // fill rolls; none: the engine's seed or random

    bool operator==(const AdSettings&) const = default;
};

// Settings, or the reason there are none.
struct AdSettingsResult {
    std::optional<AdSettings> settings;
    std::string error;

    explicit operator bool() const { return settings.has_value(); }
};

// "fill=0.5,latency=2,showfail=1" over `base`: `key=value` pairs separated by commas, blanks
// around them ignored, each key at most once. Empty text leaves `base` as it is.
AdSettingsResult ParseAdSettings(const std::string& text, const AdSettings& base = {});

// A JSON object with the same keys ("showfail" may also be true or false) over `base`; a
// missing file leaves `base` as it is.
AdSettingsResult LoadAdSettingsFile(const std::filesystem::path& file, const AdSettings& base = {});

inline constexpr const char* kAdSettingsFile = "ads.json";

// What a run uses: "ads.json" in `dataDir`, then the `--ads` text if one was given.
AdSettingsResult ResolveAdSettings(const std::filesystem::path& dataDir,
                                   const std::optional<std::string>& option);

}  // namespace engine::platform
