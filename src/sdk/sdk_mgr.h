#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "sdk/ad_types.h"
#include "sdk/app_config.h"

class AdMgr;
class AnalyticsMgr;

// The one entry point from game code to the platform SDKs: ads, analytics and push, the
// social SDK and the Android bridge. Game code calls only the static operations. The
// component reads "appconfig.json" when it is created and lives on the persistent object
// "SDKMgr", which also carries the ad and analytics managers once InitSDK has run.
class SDKMgr : public engine::Component {
  public:
    static constexpr const char* kObjectName = "SDKMgr";
    // Where the log viewer lives, when the start-up flow has made one.
    static constexpr const char* kLogViewerObject = "LogViewer";

    static void Fields(engine::FieldTable& t);

    // The live facade: the cached one, else one found in the loaded scenes, else a new one.
    static SDKMgr& Instance();

    static void InitSDK();
    static void StartUpGame(const std::function<void()>& StartUp);
    static std::string GetDataFilePath(const std::string& fileName);

    static void ShowInterstitialAd(ADInterstitialCallBack callBack);
    static void ShowRewardedAd(ADRewardedCallBack callBack);
    static void ShowSkipAd(ADRewardedCallBack callBack);
    static void ShowBannerAd();
    static void CloseBannerAd();
    static void ShowTestAdInspector();

    static float LastCloseAdTime();
    static float LastClosedInterstitialAdTime();
    static float LastClosedRewardedAdTime();
    static bool BannerAdLoaded();
    static bool InterstitialAdLoaded();
    static bool RewardAdLoaded();
    // A rewarded load is under way (what the ad badges' hourglass tells).
    static bool RewardAdLoading();

    static std::string PushToken();
    static void UpdatePushToken();
    static std::string GetRemoteConfigGetValue(const std::string& key,
                                               const std::string& defaultValue);

    static void RateGame();
    static void OpenChanel(const std::string& packageName);
    static void ShareOther(const std::string& desc);
    static void SDKSendMessage(const std::string& message);
    static void ShowTost(const std::string& message);
    static void Vibrator(int time);
    static void ShowPrivacy();
    static void ShowTermsOfService();
    static void OpenSocialPage();

    // Tunable on the start-up scene's object; the configuration replaces m_AdLoadCD.
    int m_RewardTimeOut = 5;
    int m_AdFirstLoadCD = 10;
    int m_AdLoadCD = 60;
    bool isShowBanner = false;

    AdMgr* adMgr() const;
    AnalyticsMgr* analyticsMgr() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void LoadSdkConfig();
    void OnAdShow(std::any p);
    // GlobalMgr::Vibrate comes as an SDK event, the data layer standing below this one.
    void OnVibrate(std::any duration);
    static void OpenUrl(const std::string& url);

    engine::Ref<AdMgr> m_AdMgr;
    engine::Ref<AnalyticsMgr> m_AnalyticsMgr;
    bool m_Subscribed = false;

    static inline engine::Ref<SDKMgr> s_SDKMgr;
};
