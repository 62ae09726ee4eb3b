/*
 * Serves settings from two sources out of one Store. The texts come from the packaged JSON file,
 * are loaded when the Store is built and are kept by key; the test and device flags are set from
 * outside, by SDKMgr::LoadSdkConfig. Getters look their value up at the call, so a change of mode
 * or a Reload shows in the next call, while strings already returned stay as they were.
 */
#include "sdk/sdk_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "sdk/packaged_file.h"
#include "sdk/sdk_mgr.h"

namespace {

constexpr const char* kDefaultPackageName = "com.velmora.frog";

}  // namespace

SDKConfig::Store::Store() {
    Load();
}

void SDKConfig::Store::Load() {
    // Cleared first, so a failed read leaves no texts at all instead of those of an earlier load.
    values.clear();
    std::string error;
    auto text = sdk::ReadPackagedFile(SDKMgr::GetDataFilePath(kFileName), &error);
    if (!text) {
        engine::Debug::LogError(std::string(kFileName) + ": " + error +
                                "; the ad units and document addresses are empty");
        return;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    // Text that does not parse gives a discarded value, which is not an object either, so one test
    // covers both cases.
    if (!j.is_object()) {
        engine::Debug::LogError(std::string(kFileName) +
                                ": not a JSON object; the ad units and document addresses are "
                                "empty");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        // Only strings are kept. A "comment" key may hold a value of another type without a
        // warning; other such keys are named in the log and left out.
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (key != "comment") {
            engine::Debug::LogWarning(std::string(kFileName) + ": \"" + key +
                                      "\" should be a text; it is ignored");
        }
    }
}

std::string SDKConfig::Store::Plain(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    // The fallback stands in for a missing key only; an empty text in the file is returned as it
    // is.
    return it == values.end() ? std::string(fallback) : it->second;
}

bool SDKConfig::IsTest() {
    // True until set, so a run whose application configuration cannot be read uses the test
    // identifiers.
    return Store::Instance().isTest;
}
void SDKConfig::SetIsTest(bool isTest) {
    Store::Instance().isTest = isTest;
}
bool SDKConfig::TestDevice() {
    return Store::Instance().testDevice;
}
void SDKConfig::SetTestDevice(bool testDevice) {
    Store::Instance().testDevice = testDevice;
}

std::string SDKConfig::PackageName() {
    return Store::Instance().Plain("PackageName", kDefaultPackageName);
}
std::string SDKConfig::ProductName() {
    return Store::Instance().Plain("ProductName", "Pondhop");
}
std::string SDKConfig::StoreWebAddress() {
    return Store::Instance().Plain("StoreWebAddress");
}

std::string SDKConfig::Identifier(std::string_view name) {
    // In test mode "BannerID" is looked up as "t_BannerID", otherwise as "r_BannerID". A missing
    // key gives an empty text and does not fall back to the other mode.
    std::string key = (IsTest() ? "t_" : "r_") + std::string(name);
    return Store::Instance().Plain(key);
}

// clang-format off
std::string SDKConfig::AppID() { return Identifier("AppID"); }
std::string SDKConfig::BannerID() { return Identifier("BannerID"); }
std::string SDKConfig::InterstitialAdID1() { return Identifier("InterstitialAdID1"); }
std::string SDKConfig::InterstitialAdID2() { return Identifier("InterstitialAdID2"); }
std::string SDKConfig::InterstitialAdID3() { return Identifier("InterstitialAdID3"); }
std::string SDKConfig::InterstitialAdID4() { return Identifier("InterstitialAdID4"); }
std::string SDKConfig::InterstitialAdID5() { return Identifier("InterstitialAdID5"); }
std::string SDKConfig::InterstitialAdID6() { return Identifier("InterstitialAdID6"); }
std::string SDKConfig::RewardedAdID1() { return Identifier("RewardedAdID1"); }
std::string SDKConfig::RewardedAdID2() { return Identifier("RewardedAdID2"); }
std::string SDKConfig::RewardedAdID3() { return Identifier("RewardedAdID3"); }
std::string SDKConfig::RewardedAdID4() { return Identifier("RewardedAdID4"); }
std::string SDKConfig::RewardedAdID5() { return Identifier("RewardedAdID5"); }
std::string SDKConfig::RewardedAdID6() { return Identifier("RewardedAdID6"); }
std::string SDKConfig::SkipAdID1() { return Identifier("SkipAdID1"); }
std::string SDKConfig::SkipAdID2() { return Identifier("SkipAdID2"); }
std::string SDKConfig::SkipAdID3() { return Identifier("SkipAdID3"); }
// clang-format on

std::string SDKConfig::Url_Privacy() {
    return Store::Instance().Plain("Url_Privacy");
}
std::string SDKConfig::Url_TermsOfService() {
    return Store::Instance().Plain("Url_TermsOfService");
}
std::string SDKConfig::Url_SocialPage() {
    return Store::Instance().Plain("Url_SocialPage");
}

void SDKConfig::Reload() {
    // Only the texts are read again; isTest and testDevice keep their values.
    Store::Instance().Load();
}
