/*
 * Gives game code static calls that find or create one persistent component and pass the work on
 * to the ad, analytics and platform layers. Creating the component runs Awake, which claims the
 * cached reference, reads the configuration and subscribes to two events. InitSDK then adds the
 * analytics and ad managers and hands the ad manager the settings read earlier. Until that has
 * happened the ad operations do nothing and the ad and token getters return fixed fallbacks.
 */
#include "sdk/sdk_mgr.h"

#include <exception>
#include <vector>

#include "data/global_mgr.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "frame/sdk_event_dispatcher.h"
#include "sdk/ad_mgr.h"
#include "sdk/analytics_mgr.h"
#include "sdk/log_tag.h"
#include "sdk/packaged_file.h"
#include "sdk/sdk_config.h"
#include "sdk/sdk_events.h"
#include "sdk/sdk_tools.h"

namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Looked up afresh on each call. The result may be null, so both callers test it.
engine::platform::PlatformServices* Services() {
    return engine::platform::PlatformServices::Find(engine::Engine::Current());
}

// Game code gets no exception across the facade: an Android error is logged.
template <class F>
void Guarded(const char* what, F&& call) {
    // `what` names the failed operation in the log, so a failing toast reads "ShowTost: " followed
    // by the reason.
    try {
        call();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(what) + ": " + e.what());
    }
}

}  // namespace

// The strings are the names the fields go by outside the code, so renaming a member does not call
// for changing them. isShowBanner is not listed; LoadSdkConfig sets it.
void SDKMgr::Fields(engine::FieldTable& t) {
    t.Add("m_RewardTimeOut", &SDKMgr::m_RewardTimeOut)
        .Add("m_AdFirstLoadCD", &SDKMgr::m_AdFirstLoadCD)
        .Add("m_AdLoadCD", &SDKMgr::m_AdLoadCD);
}

SDKMgr& SDKMgr::Instance() {
    if (!s_SDKMgr) {
        // Picks up a component of a loaded scene that is asked for before its own Awake has filled
        // the cache, so that no second one is created.
        s_SDKMgr = engine::FindObjectOfType<SDKMgr>();
    }
    if (!s_SDKMgr) {
        engine::CreateGameObject(kObjectName).AddComponent<SDKMgr>();  // its Awake caches it
        // The dereference below needs a filled reference, so the new component is searched for if
        // its Awake has not cached it.
        if (!s_SDKMgr) {
            s_SDKMgr = engine::FindObjectOfType<SDKMgr>();
        }
    }
    return *s_SDKMgr;
}

AdMgr* SDKMgr::adMgr() const {
    return m_AdMgr.get();
}

AnalyticsMgr* SDKMgr::analyticsMgr() const {
    return m_AnalyticsMgr.get();
}

void SDKMgr::Awake() {
    // Instance may have cached this very component by its search before Awake ran, so only a
    // different one makes this a duplicate. The duplicate's whole object goes, and the early
    // return leaves m_Subscribed false, so its OnDestroy removes no listeners.
    if (s_SDKMgr && s_SDKMgr.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    // Set before the configuration is read: LoadSdkConfig dispatches events, and a listener that
    // calls Instance must get this component.
    s_SDKMgr = this;
    // LoadSdkConfig changes LogTag's switches through static calls that are not tied to this
    // component, hence the reset when the engine shuts down.
    engine::Engine::Current().AtShutdown([] { LogTag::Reset(); });
    gameObject().SetName(kObjectName);
    // The root is marked rather than this object, which may be a child of another in the scene.
    engine::DontDestroyOnLoad(transform().root().gameObject());
    LoadSdkConfig();
    SDKEventDispatcher::Instance().AddEventListener(SDKEventDispatcher::AdShow,
                                                    {this, &SDKMgr::OnAdShow});
    SDKEventDispatcher::Instance().AddEventListener(GlobalMgr::kVibrateEvent,
                                                    {this, &SDKMgr::OnVibrate});
    m_Subscribed = true;
}

// Awake has already applied LogEnable by now, so the test sees the configured value. With the
// engine log off, a viewer made by the start-up flow is removed.
void SDKMgr::Start() {
    if (LogTag::engineLogEnabled()) {
        return;
    }
    if (engine::GameObject* viewer = engine::FindGameObject(kLogViewerObject)) {
        engine::Destroy(*viewer);
    }
}

void SDKMgr::OnDestroy() {
    // Removal names the same object and method pairs that Awake added; the flag limits it to a
    // component that did subscribe.
    if (m_Subscribed) {
        SDKEventDispatcher::Instance().RemoveEventListener(SDKEventDispatcher::AdShow,
                                                           {this, &SDKMgr::OnAdShow});
        SDKEventDispatcher::Instance().RemoveEventListener(GlobalMgr::kVibrateEvent,
                                                           {this, &SDKMgr::OnVibrate});
        m_Subscribed = false;
    }
}

void SDKMgr::OnAdShow(std::any /*p*/) {}

void SDKMgr::OnVibrate(std::any duration) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // the exact type only: std::int32_t 50 vibrates, while a float 50 or an empty any is logged
    // and ignored.
    if (const auto* time = std::any_cast<std::int32_t>(&duration)) {
        Vibrator(*time);
    } else {
        engine::Debug::LogWarning("Vibrate without an int32 duration: ignored");
    }
}

// Reading and parsing share `error`. If the file cannot be read, Parse is skipped and the reader's
// reason is logged; if parsing gives nothing, Parse's reason is. Either way the method returns
// before touching a setting, so the values from the scene or the header stay.
void SDKMgr::LoadSdkConfig() {
    std::string error;
    auto text = sdk::ReadPackagedFile(GetDataFilePath(AppConfig::kFileName), &error);
    std::vector<std::string> warnings;
    std::optional<AppConfig> config;
    if (text) {
        config = AppConfig::Parse(*text, &error, &warnings);
    }
    // Logged before the result is tested, so warnings gathered by a failed parse are shown too.
    for (const auto& warning : warnings) {
        engine::Debug::LogWarning(std::string(AppConfig::kFileName) + ": " + warning);
    }
    if (!config) {
        engine::Debug::LogWarning(std::string(AppConfig::kFileName) + ": " + error +
                                  "; the SDK settings keep their defaults");
        return;
    }
    SDKConfig::SetIsTest(config->IsTestAd);
    SDKConfig::SetTestDevice(config->TestDevice);
    isShowBanner = config->IsShowBanner;
    LogTag::Log(
        std::string(config->IsTestAd ? "test adid   testdevice " : "release adid   testdevice ") +
        TrueFalse(config->TestDevice));
    m_AdLoadCD = config->AdLoadCD;
    // Replaced only if the file gives the value: without it, the scene's number or the default of
    // 10 stays. m_AdLoadCD above is taken without such a test.
    if (config->hasAdFirstLoadCD) {
        m_AdFirstLoadCD = config->AdFirstLoadCD;
    }
    LogTag::SetEngineLogEnabled(config->LogEnable);
    LogTag::SetLogEnabled(config->LogEnable);
    engine::Debug::Log(std::string("LogEnable: ") + TrueFalse(config->LogEnable));
    if (config->ShowGM) {
        SDKEventDispatcher::Instance().Dispatch(SDKEventDispatcher::GMEnable);
    }
    if (config->LogEnable) {
        SDKEventDispatcher::Instance().Dispatch(SDKEventDispatcher::LOG_Enable, std::any(true));
    }
}

std::string SDKMgr::GetDataFilePath(const std::string& fileName) {
    const engine::AppInfo& app = engine::Engine::Current().app();
    // The engine's assets folder is also where the package's data lies.
    return sdk::PackagedFileAddress(app.platform, app.assetsDir, app.assetsDir, fileName);
}

void SDKMgr::StartUpGame(const std::function<void()>& StartUp) {
    Instance();  // the loading screen's request is where the facade reads its configuration
    if (engine::Engine::Current().app().platform == engine::Platform::IPhone) {
        return;
    }
    if (StartUp) {
        StartUp();
    }
}

// Calling this again reuses the components, because GetOrAddComponent finds them, but runs both
// Init methods once more. Missing platform services are only logged; the managers are added all
// the same.
void SDKMgr::InitSDK() {
    SDKMgr& self = Instance();
    if (auto* services = Services()) {
        engine::platform::SocialSdk* social = &services->social();
        // The pointer is captured by value because the callback may run after this function has
        // returned and its locals are gone. The social SDK object has to live until then.
        social->Initialize([social] {
            engine::Debug::Log(std::string("social SDK initialised: ") +
                               TrueFalse(social->IsInitialized()));
        });
    } else {
        engine::Debug::LogError("SDKMgr: no platform services are installed; the SDKs stay off");
    }
    LogTag::Log("InitSDK");
    self.gameObject().SetName(kObjectName);
    auto& analytics = self.gameObject().GetOrAddComponent<AnalyticsMgr>();
    // Stored before Init, so code that Init calls and that comes back through the facade already
    // finds the manager. The ad manager below follows the same order.
    self.m_AnalyticsMgr = &analytics;
    analytics.Init();
    auto& ads = self.gameObject().GetOrAddComponent<AdMgr>();
    self.m_AdMgr = &ads;
    ads.Init(self.m_RewardTimeOut, self.m_AdFirstLoadCD, self.m_AdLoadCD, SDKConfig::TestDevice(),
             self.isShowBanner);
}

// ---- ads ----

void SDKMgr::ShowInterstitialAd(ADInterstitialCallBack callBack) {
    // Before InitSDK there is no manager, and callBack is dropped without being called. The
    // rewarded and skip requests below behave the same, so a caller must not wait for an answer
    // then.
    if (AdMgr* ads = Instance().adMgr()) {
        ads->ShowInterstitialAd_SendEvent(std::move(callBack));
    }
}
void SDKMgr::ShowRewardedAd(ADRewardedCallBack callBack) {
    if (AdMgr* ads = Instance().adMgr()) {
        ads->ShowRewardedAd(std::move(callBack));
    }
}
void SDKMgr::ShowSkipAd(ADRewardedCallBack callBack) {
    if (AdMgr* ads = Instance().adMgr()) {
        ads->ShowSkipAd(std::move(callBack));
    }
}
// The banner and the read-only properties need InitSDK first; before it they do nothing and
// read as nothing loaded.
void SDKMgr::ShowBannerAd() {
    if (AdMgr* ads = Instance().adMgr()) {
        ads->ShowBannerAd();
    }
}
void SDKMgr::CloseBannerAd() {
    if (AdMgr* ads = Instance().adMgr()) {
        ads->CloseBannerAd();
    }
}
void SDKMgr::ShowTestAdInspector() {
    if (AdMgr* ads = Instance().adMgr()) {
        ads->ShowTestAdInspector();
    }
}
float SDKMgr::LastCloseAdTime() {
    AdMgr* ads = Instance().adMgr();
    // The fallback lies far below 0: a caller at time 20 that subtracts it gets 1020, whereas 0
    // would give 20 and look like a recent ad.
    return ads ? ads->LastCloseAdTime() : -1000;
}
float SDKMgr::LastClosedInterstitialAdTime() {
    AdMgr* ads = Instance().adMgr();
    return ads ? ads->LastClosedInterstitialAdTime() : -1000;
}
float SDKMgr::LastClosedRewardedAdTime() {
    AdMgr* ads = Instance().adMgr();
    return ads ? ads->LastClosedRewardedAdTime() : -1000;
}
bool SDKMgr::BannerAdLoaded() {
    AdMgr* ads = Instance().adMgr();
    return ads && ads->BannerLoaded();
}
bool SDKMgr::InterstitialAdLoaded() {
    AdMgr* ads = Instance().adMgr();
    return ads && ads->InterstitialAdLoaded();
}
bool SDKMgr::RewardAdLoaded() {
    AdMgr* ads = Instance().adMgr();
    return ads && ads->RewardedAdLoaded();
}
bool SDKMgr::RewardAdLoading() {
    AdMgr* ads = Instance().adMgr();
    return ads && ads->RewardedAdLoading();
}

// ---- push and remote configuration ----

std::string SDKMgr::PushToken() {
    AnalyticsMgr* analytics = Instance().analyticsMgr();
    return analytics ? analytics->Token() : std::string();
}

void SDKMgr::UpdatePushToken() {
    engine::Debug::Log("update token to  server");
    // The payload is a std::string and listeners must cast to exactly that. It is empty while
    // there is no analytics manager, and is sent even so.
    SDKEventDispatcher::Instance().Dispatch(SdkEvents::UpdatePushToken, std::any(PushToken()));
}

std::string SDKMgr::GetRemoteConfigGetValue(const std::string& /*key*/,
                                            const std::string& defaultValue) {
    return defaultValue;
}

// ---- Android and the browser ----

void SDKMgr::RateGame() {
    // Rating opens the store page of the game's own package, and going through OpenChanel brings
    // its error logging along.
    OpenChanel(SDKConfig::PackageName());
}
void SDKMgr::OpenChanel(const std::string& packageName) {
    Guarded("OpenChanel", [&] { SdkTools::OpenChanel(packageName); });
}
void SDKMgr::ShareOther(const std::string& desc) {
    SdkTools::ShareOther(desc, SDKConfig::PackageName());
}
void SDKMgr::SDKSendMessage(const std::string& message) {
    SdkTools::SendMessage(message);
}
void SDKMgr::ShowTost(const std::string& message) {
    Guarded("ShowTost", [&] { SdkTools::ShowTost(message); });
}
void SDKMgr::Vibrator(int time) {
    Guarded("Vibrator", [&] { SdkTools::Vibrator(time); });
}

// The pages below all open through here. Without platform services the address is logged and
// nothing opens.
void SDKMgr::OpenUrl(const std::string& url) {
    if (auto* services = Services()) {
        services->OpenUrl(url);
    } else {
        engine::Debug::LogError("SDKMgr: nothing to open " + url + " with");
    }
}
void SDKMgr::ShowPrivacy() {
    // The fragment is simply appended, so the configured address must not carry one of its own:
    // "page" becomes "page#privacy". ShowTermsOfService does likewise.
    OpenUrl(SDKConfig::Url_Privacy() + "#privacy");
}
void SDKMgr::ShowTermsOfService() {
    OpenUrl(SDKConfig::Url_TermsOfService() + "#terms");
}
void SDKMgr::OpenSocialPage() {
    OpenUrl(SDKConfig::Url_SocialPage());
}
