#pragma once

#include <map>
#include <string>
#include <string_view>

#include "frame/base_manager.h"

// The SDK settings and the ad-unit identifiers. The identifiers and document addresses come
// from "SdkConfig.json" in the packaged assets, in test ("t_" keys) and release ("r_" keys)
// variants; IsTest chooses between them. Read on first use in each run; main thread.
class SDKConfig {
  public:
    static constexpr const char* kFileName = "SdkConfig.json";

    static bool IsTest();
    static void SetIsTest(bool isTest);
    static bool TestDevice();
    static void SetTestDevice(bool testDevice);

    static std::string PackageName();
    static std::string ProductName();
    // The store's web address (scheme and host), for links in shared texts.
    static std::string StoreWebAddress();

    static std::string AppID();
    static std::string BannerID();
    static std::string InterstitialAdID1();
    static std::string InterstitialAdID2();
    static std::string InterstitialAdID3();
    static std::string InterstitialAdID4();
    static std::string InterstitialAdID5();
    static std::string InterstitialAdID6();
    static std::string RewardedAdID1();
    static std::string RewardedAdID2();
    static std::string RewardedAdID3();
    static std::string RewardedAdID4();
    static std::string RewardedAdID5();
    static std::string RewardedAdID6();
    static std::string SkipAdID1();
    static std::string SkipAdID2();
    static std::string SkipAdID3();

    static std::string Url_Privacy();
    static std::string Url_TermsOfService();
    static std::string Url_SocialPage();

    // The identifier `name` ("BannerID", "RewardedAdID3") in the current mode.
    static std::string Identifier(std::string_view name);
    // Reads the file again (tests, after writing a new one).
    static void Reload();

  private:
    struct Store : BaseManager<Store> {
        Store();
        void Load();
        std::string Plain(std::string_view key, std::string_view fallback = {}) const;

        bool isTest = true;
        bool testDevice = false;
        std::map<std::string, std::string, std::less<>> values;
    };
};
