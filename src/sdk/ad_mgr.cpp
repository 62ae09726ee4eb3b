/*
 * Loads and shows interstitial, rewarded and banner ads and brings their results to the game on
 * the main thread. The network's handlers run on its own thread: they change the load state under
 * m_StateLock and queue records, which Update delivers to the registered callbacks. Update also
 * steps the retries and the wait of a rewarded request. Init has to come first, as no network is
 * found without its engine, and loading begins once the network reports back. Rewarded and skip
 * ads share one ad object, one load state and one callback, so only one such request is served at
 * a time.
 */
#include "sdk/ad_mgr.h"

#include <any>
#include <string_view>

#include "data/player_data_mgr.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/platform/platform_services.h"
#include "frame/sdk_event_dispatcher.h"
#include "sdk/log_tag.h"
#include "sdk/packaged_file.h"
#include "sdk/sdk_config.h"
#include "sdk/sdk_events.h"
#include "sdk/sdk_mgr.h"

namespace {

using engine::Trim;
using engine::platform::AdError;
using engine::platform::AdFormat;

void Log(InterstitialAdEvent e) {
    LogTag::Log(ToString(e));
}
void Log(RewardedAdEvent e) {
    LogTag::Log(ToString(e));
}

// A slot index that is not in the list (levels outside 1 to 30 at start-up) uses slot 1.
const std::string& Unit(const std::vector<std::string>& list, int index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    if (list.empty()) {
        return kNone;
    }
    // A negative index becomes a huge number in this cast, so the sign is tested on the original.
    // With six units, index 5 gives the last one, while 6 and -1 both give the first.
    auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < list.size() ? list[i] : list.front();
}

}  // namespace

AdMgr::AdMgr() = default;
AdMgr::~AdMgr() = default;

// Looked up on each call. It is null before Init and when the engine has no platform services, so
// callers have to test it.
engine::platform::AdNetwork* AdMgr::Network() const {
    if (!m_Engine) {
        return nullptr;
    }
    auto* services = engine::platform::PlatformServices::Find(*m_Engine);
    return services ? &services->ads() : nullptr;
}

void AdMgr::Dispatch(const char* name) {
    SDKEventDispatcher::Instance().Dispatch(name);
}

// The value travels in a std::any, so a listener must ask for the exact type sent: bool for AdShow
// and RewardLoaded, AdMgr* for AdMgrInited.
template <class V>
void AdMgr::Dispatch(const char* name, V value) {
    SDKEventDispatcher::Instance().Dispatch(name, std::any(std::move(value)));
}

// ---- initialisation ----

void AdMgr::Init(int rewardTimeOut, int adfristLoadCd, int adLoadCd, bool testDevice,
                 bool isShowBanner) {
    // Network() and Clock() depend on this, so it precedes the rest of the set-up.
    m_Engine = &engine::Engine::Current();
    // The position in each list is the slot index that OnLevelChange computes, so the order
    // matters: six slots here and for rewarded ads, three for skip ads.
    m_InterstitialAdList = {SDKConfig::InterstitialAdID1(), SDKConfig::InterstitialAdID2(),
                            SDKConfig::InterstitialAdID3(), SDKConfig::InterstitialAdID4(),
                            SDKConfig::InterstitialAdID5(), SDKConfig::InterstitialAdID6()};
    m_RewardedAdList = {SDKConfig::RewardedAdID1(), SDKConfig::RewardedAdID2(),
                        SDKConfig::RewardedAdID3(), SDKConfig::RewardedAdID4(),
                        SDKConfig::RewardedAdID5(), SDKConfig::RewardedAdID6()};
    m_SkipAdList = {SDKConfig::SkipAdID1(), SDKConfig::SkipAdID2(), SDKConfig::SkipAdID3()};

    // Called by hand because the listener hears later changes only, and the first loads need their
    // slots.
    OnLevelChange();
    // The flag keeps a repeated Init from registering the listener twice.
    if (!m_ListensToLevel) {
        PlayerDataMgr::Instance().AddUpdateListener(engine::Action(this, &AdMgr::OnLevelChange));
        m_ListensToLevel = true;
    }
    if (testDevice) {
        SetTestDevice();
    }
    m_Wait.SetTimeOut(static_cast<float>(rewardTimeOut));
    {
        std::lock_guard lock(m_StateLock);
        // The first delay holds for the first failed load. From the second failure on, LoadFailed
        // replaces it with the reload delay: with 5 and 30, the retry delay goes from 5 to 30.
        m_CurInterstitialAdCd = static_cast<float>(adfristLoadCd);
        m_CurRewardAdCd = static_cast<float>(adfristLoadCd);
        m_InterstitialLoadAdCd = static_cast<float>(adLoadCd);
        m_RewardLoadAdCd = static_cast<float>(adLoadCd);
        // Far enough in the past that the time since the last ad already counts as long when the
        // game starts.
        m_LastClosedInterstitialAdTime = -1000;
        m_LastClosedRewardedAdTime = -1000;
        m_LastCloseAdTime = -1000;
    }
    // Stored before the network starts, since AdInited reads it to decide on the banner.
    m_IsShowBanner = isShowBanner;
    MobileAdsInit();
}

void AdMgr::OnLevelChange() {
    // Integer division groups the levels, by five for the ad slots and by ten for the skip slots:
    // level 12 gives 11 / 5 = 2 and 11 / 10 = 1, level 30 gives 5 and 2, the last slots. A new
    // slot matters only when an ad object is created; an existing object keeps its unit.
    int level = PlayerDataMgr::Instance().PlayingLevelID();
    int ad = -1;
    int skip = -1;
    if (level >= 1 && level <= 30) {
        ad = (level - 1) / 5;
        skip = (level - 1) / 10;
    }
    if (ad < 0) {
        return;  // other levels keep the slots chosen before
    }
    std::lock_guard lock(m_StateLock);
    m_CurIntersAdID = ad;
    m_CurRewardAdID = ad;
    m_CurSkipAdID = skip;
}

void AdMgr::SetTestDevice() {
    // The file holds one device id per line. When it is absent or empty, the request settings stay
    // untouched.
    auto text = sdk::ReadPackagedFile(SDKMgr::GetDataFilePath(kTestDevicesFile));
    if (!text || text->empty()) {
        return;
    }
    std::string_view rest = *text;
    while (!rest.empty()) {
        // Without a further line break, find gives npos and substr takes all that is left, so a
        // last line with no break at its end is read too.
        auto end = rest.find('\n');
        std::string_view piece = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (piece.empty()) {
            continue;
        }
        m_DeviceIds.emplace_back(piece);
        LogTag::Log("test device:  " + std::string(piece));
    }
    if (auto* network = Network()) {
        network->SetRequestSettings({m_DeviceIds});
    }
}

void AdMgr::MobileAdsInit() {
    // Requests made before the network is ready call this again, so a start already under way or
    // done must not be repeated.
    if (m_Init || m_Initing) {
        return;
    }
    auto* network = Network();
    if (!network) {
        engine::Debug::LogError("AdMgr: no ad network is installed; ads stay off");
        return;
    }
    m_Initing = true;
    // Fetched here so that the completion need not touch this object on the network's thread. The
    // Ref is tested on the main thread, in case the manager is gone by then.
    engine::MainThreadQueue* mainThread = &m_Engine->mainThread();
    engine::Ref<AdMgr> self(this);
    // The completion comes on the network's thread; the dispatch and loads it starts belong
    // on the main thread.
    network->Initialize([mainThread, self](const engine::platform::AdNetworkStatus&) {
        mainThread->Post([self] {
            if (self) {
                self->AdInited();
            }
        });
    });
}

void AdMgr::AdInited() {
    LogTag::Log("Ad Inited");
    m_Initing = false;
    if (m_Init) {
        return;
    }
    // Set before the event goes out, so a listener that requests an ad at once is not answered
    // with NotInit.
    m_Init = true;
    Dispatch(SDKEventDispatcher::AdMgrInited, this);
    LoadInterstitialAd();
    LoadRewardedAd();
    if (m_IsShowBanner) {
        LoadBannerAd();
    }
}

// ---- handlers (network thread) ----

engine::platform::FullscreenAdHandlers AdMgr::InterstitialHandlers() {
    // No serial is needed here: the interstitial object is created once and used again for each
    // load until OnDestroy, whereas a rewarded object is dropped after its use.
    engine::platform::FullscreenAdHandlers h;
    h.loaded = [this] {
        {
            std::lock_guard lock(m_StateLock);
            m_InterstitialAdLoad = AdLoadState::Loaded;
        }
        Log(InterstitialAdEvent::Interstitial_Loaded);
    };
    h.loadFailed = [this](const AdError& error) {
        {
            // No record is queued for this failure. An interstitial request never waits for a
            // load, so no callback is owed an answer.
            std::lock_guard lock(m_StateLock);
            m_InterstitialTrack.LoadFailed();
        }
        LogTag::Log(std::string(ToString(InterstitialAdEvent::Interstitial_FailedToLoad)) +
                    error.message);
    };
    h.opened = [] { Log(InterstitialAdEvent::Interstitial_Opening); };
    h.paid = [](const engine::platform::AdRevenue&) {
        Log(InterstitialAdEvent::Interstitial_PaidEvent);
    };
    h.impression = [] { Log(InterstitialAdEvent::Interstitial_DidRecordImpression); };
    h.closed = [this] {
        Log(InterstitialAdEvent::Interstitial_Closed);
        {
            std::lock_guard lock(m_StateLock);
            // Closed asks for a load in the next frame and sets the retry timer one second short
            // of its delay. With a delay of 30 the timer starts at 29 and fires once past 30; if
            // the load is then under way or done, StartLoad refuses the retry.
            m_InterstitialTrack.Closed();
            // Update's copy of the game time, kept so that this thread need not read the clock
            // itself.
            auto now = static_cast<float>(m_Now.load());
            m_LastClosedInterstitialAdTime = now;
            m_LastCloseAdTime = now;
        }
        // Queued after the state and the close times are set, so the callback already sees them
        // when Update delivers the record.
        m_ADInterstitialCallBack_Queue.Push(InterstitialAdCallBack::OnAdClosed);
    };
    h.showFailed = [this](const AdError& error) {
        {
            std::lock_guard lock(m_StateLock);
            m_InterstitialAdLoad = AdLoadState::NoLoad;
        }
        LogTag::Log(std::string(ToString(InterstitialAdEvent::Interstitial_FailedToShow)) +
                    error.message);
        m_ADInterstitialCallBack_Queue.Push(InterstitialAdCallBack::FailedToShow);
    };
    return h;
}

// Builds the handlers for one rewarded object. The serial equals m_RewardedSerial only while that
// object is the current one, because each drop adds one: an object made with serial 4 raises it to
// 5 when it closes, and a late call still carrying 4 returns without effect.
engine::platform::FullscreenAdHandlers AdMgr::RewardedHandlers(std::uint64_t serial) {
    engine::platform::FullscreenAdHandlers h;
    // Each handler acts only for the object it was made for; a dropped object is destroyed
    // after the lock is released (destruction waits for running handlers).
    h.loaded = [this, serial] {
        {
            std::lock_guard lock(m_StateLock);
            if (serial != m_RewardedSerial) {
                return;
            }
            m_RewardedAdLoad = AdLoadState::Loaded;
        }
        Log(RewardedAdEvent::RewardedAd_Loaded);
    };
    h.opened = [] { Log(RewardedAdEvent::RewardedAd_Opening); };
    h.paid = [](const engine::platform::AdRevenue&) { Log(RewardedAdEvent::RewardedAd_PaidEvent); };
    h.impression = [] { Log(RewardedAdEvent::RewardedAd_DidRecordImpression); };
    h.rewardEarned = [this, serial](const engine::platform::AdReward&) {
        Log(RewardedAdEvent::RewardedAd_UserEarnedReward);
        std::lock_guard lock(m_StateLock);
        // Only remembered here. The reward reaches the callback together with the close, so the
        // player gets it after the ad has gone.
        if (serial == m_RewardedSerial) {
            m_GetReward = true;
        }
    };
    h.showFailed = [this, serial](const AdError& error) {
        LogTag::Log(std::string(ToString(RewardedAdEvent::RewardedAd_FailedToShow)) + "_" +
                    error.message);
        // Declared outside the locked block, so the object moved into it is destroyed after the
        // lock is released.
        FullscreenAdPtr doomed;
        {
            std::lock_guard lock(m_StateLock);
            if (serial != m_RewardedSerial) {
                return;
            }
            m_RewardedAdLoad = AdLoadState::NoLoad;
            doomed = std::move(m_RewardedAd);
            ++m_RewardedSerial;
        }
        m_ADRewardedCallBack_Queue.Push(RewardArg{RewardAdCallBack::OnAdFailedToShow, false});
    };
    h.closed = [this, serial] {
        FullscreenAdPtr doomed;
        bool reward = false;
        {
            std::lock_guard lock(m_StateLock);
            if (serial != m_RewardedSerial) {
                return;
            }
            m_RewardedTrack.Closed();
            auto now = static_cast<float>(m_Now.load());
            m_LastClosedRewardedAdTime = now;
            m_LastCloseAdTime = now;
            doomed = std::move(m_RewardedAd);
            ++m_RewardedSerial;
            // Read and cleared in one step, so a reward earned in this ad cannot count for the
            // next one.
            reward = std::exchange(m_GetReward, false);
        }
        Log(RewardedAdEvent::RewardedAd_Closed);
        m_ADRewardedCallBack_Queue.Push(RewardArg{RewardAdCallBack::OnAdClosed, reward});
    };
    h.loadFailed = [this, serial](const AdError& error) {
        FullscreenAdPtr doomed;
        {
            std::lock_guard lock(m_StateLock);
            if (serial != m_RewardedSerial) {
                return;
            }
            m_RewardedTrack.LoadFailed();
            doomed = std::move(m_RewardedAd);
            ++m_RewardedSerial;
        }
        LogTag::Log(std::string(ToString(RewardedAdEvent::RewardedAd_FailedToLoad)) +
                    error.message);
        // Queued, unlike an interstitial's failure, because a rewarded request may be waiting for
        // this load and gets its answer from the record.
        m_ADRewardedCallBack_Queue.Push(RewardArg{RewardAdCallBack::OnAdFailToLoad, false});
    };
    return h;
}

engine::platform::BannerHandlers AdMgr::BannerHandlers(std::uint64_t serial) {
    engine::platform::BannerHandlers h;
    engine::MainThreadQueue* mainThread = &m_Engine->mainThread();
    engine::Ref<AdMgr> self(this);
    h.loaded = [this, serial, mainThread, self] {
        {
            std::lock_guard lock(m_StateLock);
            if (serial != m_BannerSerial) {
                return;
            }
            // A freshly loaded banner stays hidden until ShowBannerAd asks for it.
            if (m_BannerView) {
                m_BannerView->Hide();
            }
            m_BannerLoaded = true;
        }
        LogTag::Log("BannerOnAdLoaded");
        // This runs on the network's thread; the dispatcher and its listeners are the main
        // thread's.
        mainThread->Post([self] {
            if (self) {
                self->Dispatch(SDKEventDispatcher::BannerLoaded);
            }
        });
    };
    h.closed = [this, serial] {
        std::lock_guard lock(m_StateLock);
        // A close from a banner that has since been replaced must not mark the new one as
        // unloaded.
        if (serial == m_BannerSerial) {
            m_BannerLoaded = false;
        }
    };
    return h;
}

// ---- load requests ----

void AdMgr::LoadInterstitialAd() {
    auto* network = Network();
    std::lock_guard lock(m_StateLock);
    // The network is tested first: StartLoad marks the state as Loading, and without a network no
    // handler would ever take it out of that state.
    if (!network || !m_InterstitialTrack.StartLoad()) {
        return;
    }
    Log(InterstitialAdEvent::Interstitial_Load);
    if (!m_InterstitialAd) {
        const std::string& unit = Unit(m_InterstitialAdList, m_CurIntersAdID);
        engine::Debug::Log(std::to_string(m_CurIntersAdID));
        engine::Debug::Log("使用广告ID: " + unit);
        m_InterstitialAd =
            network->CreateFullscreenAd(AdFormat::Interstitial, unit, InterstitialHandlers());
    }
    if (!m_InterstitialAd->IsLoaded()) {
        m_InterstitialAd->Load();
    }
}

void AdMgr::LoadRewarded(const std::vector<std::string>& units, int slot) {
    // Serves both rewarded and skip ads. The units and the slot count only when a new object is
    // made; an object already there loads again with the unit it has.
    auto* network = Network();
    std::lock_guard lock(m_StateLock);
    if (!network || !m_RewardedTrack.StartLoad()) {
        return;
    }
    Log(RewardedAdEvent::RewardedAd_Load);
    if (m_RewardedAd) {
        m_RewardedAd->Load();
        return;
    }
    const std::string& unit = Unit(units, slot);
    engine::Debug::Log("使用广告ID: " + unit);
    // The serial is read under the same lock that guards its changes, so the handlers match the
    // object stored here.
    m_RewardedAd =
        network->CreateFullscreenAd(AdFormat::Rewarded, unit, RewardedHandlers(m_RewardedSerial));
    m_RewardedAd->Load();
}

void AdMgr::LoadRewardedAd() {
    int slot = 0;
    {
        // The slot is copied and the lock released first, because LoadRewarded takes the lock
        // itself.
        std::lock_guard lock(m_StateLock);
        slot = m_CurRewardAdID;
    }
    LoadRewarded(m_RewardedAdList, slot);
}

void AdMgr::LoadSkipAd() {
    int slot = 0;
    {
        std::lock_guard lock(m_StateLock);
        slot = m_CurSkipAdID;
    }
    LoadRewarded(m_SkipAdList, slot);
}

// ---- banner ----

void AdMgr::LoadBannerAd() {
    auto* network = Network();
    if (!network) {
        return;
    }
    BannerPtr doomed;
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(m_StateLock);
        doomed = std::move(m_BannerView);
        // Raised before the old banner is destroyed, so a handler of it that is still to run
        // changes nothing.
        serial = ++m_BannerSerial;
    }
    doomed.reset();  // outside the lock: it waits for a running handler
    BannerPtr banner = network->CreateBanner(SDKConfig::BannerID(), BannerHandlers(serial));
    std::lock_guard lock(m_StateLock);
    m_BannerView = std::move(banner);
    m_BannerView->Load();
}

void AdMgr::ShowBannerAd() {
    // With banners turned off in Init, none is loaded by AdInited and none is shown here.
    if (!m_IsShowBanner) {
        return;
    }
    LogTag::Log("ShowBannerAd");
    std::lock_guard lock(m_StateLock);
    if (m_BannerView) {
        m_BannerView->Show();
    }
}

void AdMgr::CloseBannerAd() {
    std::lock_guard lock(m_StateLock);
    // The view is only hidden and stays loaded, so ShowBannerAd can bring it back without a new
    // load.
    if (m_BannerView) {
        m_BannerView->Hide();
    }
}

void AdMgr::ShowTestAdInspector() {
    if (auto* network = Network()) {
        network->OpenInspector([](const std::optional<AdError>& error) {
            if (error) {
                LogTag::Log(error->message);
            }
        });
    }
}

// ---- show requests ----

void AdMgr::ShowInterstitialAd_SendEvent(ADInterstitialCallBack callBack) {
    // The caller is answered at once and its callback is not kept; the network start is tried
    // again for later requests.
    if (!m_Init) {
        if (callBack) {
            callBack(InterstitialAdCallBack::NotInit);
        }
        MobileAdsInit();
        return;
    }
    m_ADInterstitialCallBack = callBack;
    bool loaded = false;
    {
        std::lock_guard lock(m_StateLock);
        // The lock is let go before the AdShow event, whose listeners may call methods that take
        // it. The pointer is therefore tested again before Show.
        loaded = m_InterstitialAd && m_InterstitialAd->IsLoaded();
    }
    if (loaded) {
        Log(InterstitialAdEvent::Interstitial_Show);
        Dispatch(SDKEventDispatcher::AdShow, true);
        std::lock_guard lock(m_StateLock);
        if (m_InterstitialAd) {
            m_InterstitialAd->Show();
        }
        return;
    }
    // An interstitial that is not ready is not waited for: the caller hears so immediately and the
    // game goes on.
    if (callBack) {
        callBack(InterstitialAdCallBack::OnNotLoaded);
    }
}

void AdMgr::ShowRewardedAd(ADRewardedCallBack callBack) {
    RequestRewarded(std::move(callBack), false);
}

void AdMgr::ShowSkipAd(ADRewardedCallBack callBack) {
    RequestRewarded(std::move(callBack), true);
}

void AdMgr::RequestRewarded(ADRewardedCallBack callBack, bool skip) {
    // Game time stops before the load state is known, so the level does not run on while the
    // player waits. Each way out has to restore it: at once when the network is not ready,
    // otherwise when the wait ends or a close is delivered.
    m_Wait.StopGame(Clock());
    Log(RewardedAdEvent::RewardedAd_Show);
    if (!m_Init) {
        m_Wait.RestoreTimeScale(Clock());
        m_ADRewardedCallBack = callBack;
        if (callBack) {
            callBack(RewardAdCallBack::NotInit, false);
        }
        MobileAdsInit();
        return;
    }
    {
        // Failures still queued tell of loads that ended before this request; delivered now,
        // they would answer it while its own wait goes on. A close not yet delivered belongs
        // to the callback it was shown for and keeps it, so that an earned reward is given.
        m_ADRewardedCallBack_Queue.Drain([this](const RewardArg& arg) {
            if (arg.m_RewardAdCallBack == RewardAdCallBack::OnAdClosed) {
                // The close is paired with the callback registered at that time, since the member
                // is about to be overwritten by the new request.
                m_EarlierCloses.push_back({arg, m_ADRewardedCallBack});
                m_ADRewardedCallBack = nullptr;
            }
        });
    }
    m_ADRewardedCallBack = std::move(callBack);
    m_Wait.Begin();
    bool hasObject = false;
    {
        std::lock_guard lock(m_StateLock);
        hasObject = m_RewardedAd != nullptr;
    }
    // With an object at hand no load starts here; StepRewardedWait reads its state in the next
    // frames. The skip flag only picks the list for a new object, so a skip request may show an ad
    // already loaded from the rewarded list.
    if (!hasObject) {
        if (skip) {
            LoadSkipAd();
        } else {
            LoadRewardedAd();
        }
    }
}

// ---- frame step ----

void AdMgr::OnApplicationFocus(bool focused) {
    if (focused) {
        // Only noted here and announced from Update, so listeners run at a fixed point of the
        // frame.
        m_SendFocusEvent = true;
    }
}

engine::Time& AdMgr::Clock() const {
    // Requests may come before Init, so there is a clock to fall back on.
    return m_Engine ? m_Engine->time() : engine::GameTime();
}

void AdMgr::Update() {
    // Refreshed first, so a handler that runs during this frame stamps its close with this frame's
    // time.
    m_Now.store(Clock().time());
    if (DeliverInterstitialRecord()) {
        return;  // a delivered interstitial record ends this frame's work
    }
    DeliverRewardedRecord();
    AnnounceFocus();
    // Records and the focus event are delivered even before the network is ready; the loading work
    // below needs it.
    if (!m_Init) {
        return;
    }
    // While a request waits, the retries, the queued loads and the state broadcast are all held
    // back until it is settled.
    if (m_Wait.Waiting()) {
        StepRewardedWait();
        return;
    }
    float dt = Clock().deltaTime();
    StepRetryTimers(dt);
    StepLoadRequests();
    BroadcastRewardState(dt);
}

bool AdMgr::DeliverInterstitialRecord() {
    // A close also discards the records queued behind it, so they cannot reach a callback
    // registered after the close.
    std::optional<InterstitialAdCallBack> code = m_ADInterstitialCallBack_Queue.Take(
        [](InterstitialAdCallBack c) { return c == InterstitialAdCallBack::OnAdClosed; });
    if (!code) {
        return false;
    }
    // The callback runs from a copy, so it may start a new request that overwrites the member
    // during the call.
    ADInterstitialCallBack callback = m_ADInterstitialCallBack;
    bool closed = *code == InterstitialAdCallBack::OnAdClosed;
    if (closed) {
        m_ADInterstitialCallBack = nullptr;  // before the call, so it may register anew
    }
    if (callback) {
        callback(*code);
    }
    if (closed) {
        Dispatch(SDKEventDispatcher::AdShow, false);
        Dispatch(SdkEvents::LoadInterstitialAd);
    }
    return true;
}

// First a close that came before the request now registered, then the inbox.
void AdMgr::DeliverRewardedRecord() {
    // One earlier close is delivered per frame. The return leaves the inbox for a later frame,
    // which keeps the records in their order.
    if (!m_EarlierCloses.empty()) {
        auto [arg, callback] = std::move(m_EarlierCloses.front());
        m_EarlierCloses.pop_front();
        if (!m_Wait.Waiting()) {
            m_Wait.RestoreTimeScale(Clock());  // a waiting request restores it when its wait ends
        }
        if (callback) {
            callback(arg.m_RewardAdCallBack, arg.m_Rewarded);
        }
        Dispatch(SDKEventDispatcher::AdShow, false);
        Dispatch(SdkEvents::LoadRewardAd);
        return;
    }
    std::optional<RewardArg> reward = m_ADRewardedCallBack_Queue.Take(
        [](const RewardArg& a) { return a.m_RewardAdCallBack == RewardAdCallBack::OnAdClosed; });
    if (!reward) {
        return;
    }
    ADRewardedCallBack callback = m_ADRewardedCallBack;
    bool closed = reward->m_RewardAdCallBack == RewardAdCallBack::OnAdClosed;
    // Only a close ends the registration. After a failure the callback stays, so it may be called
    // again for each later failed reload until a close, a timeout or a new request removes it.
    if (closed) {
        m_Wait.RestoreTimeScale(Clock());
        m_ADRewardedCallBack = nullptr;
    }
    if (callback) {
        callback(reward->m_RewardAdCallBack, reward->m_Rewarded);
    }
    if (closed) {
        Dispatch(SDKEventDispatcher::AdShow, false);
        Dispatch(SdkEvents::LoadRewardAd);
    }
}

void AdMgr::AnnounceFocus() {
    // Read and cleared together, so several focus gains between two frames give one event.
    if (std::exchange(m_SendFocusEvent, false)) {
        Dispatch(SDKEventDispatcher::ApplicationFocus);
    }
}

// Game time: they stand still while a rewarded request has the game stopped.
void AdMgr::StepRetryTimers(float dt) {
    bool reward = false;
    {
        // The lock covers the timer step alone, since the load that follows takes it again.
        std::lock_guard lock(m_StateLock);
        reward = m_RewardedTrack.RetryDue(dt);
    }
    if (reward) {
        // Retries draw on the rewarded list, also when the load that failed was for a skip ad.
        LoadRewardedAd();
    }
    bool inter = false;
    {
        std::lock_guard lock(m_StateLock);
        inter = m_InterstitialTrack.RetryDue(dt);
    }
    if (inter) {
        LoadInterstitialAd();
    }
}

void AdMgr::StepLoadRequests() {
    bool inter = false;
    bool reward = false;
    {
        // The flags are set by a close and taken here once. If a retry started the same load
        // earlier in this frame, StartLoad turns the second request away.
        std::lock_guard lock(m_StateLock);
        inter = m_InterstitialTrack.TakeLoadNextFrame();
        reward = m_RewardedTrack.TakeLoadNextFrame();
    }
    if (inter) {
        LoadInterstitialAd();
    }
    if (reward) {
        LoadRewardedAd();
    }
}

// Every time, whether or not the value changed.
void AdMgr::BroadcastRewardState(float dt) {
    // Strictly more than one second of game time must add up: two frames of 0.5 s give exactly 1
    // and send nothing, and the next frame does.
    m_CheckStateTimer += dt;
    if (m_CheckStateTimer <= 1) {
        return;
    }
    m_CheckStateTimer = 0;
    {
        std::lock_guard lock(m_StateLock);
        m_State = m_RewardedAdLoad == AdLoadState::Loaded;
    }
    Dispatch(SDKEventDispatcher::RewardLoaded, m_State);
}

// Moves a waiting rewarded request on by one frame, acting on a copy of the load state: it goes on
// waiting while loading, gives up on failure and shows a loaded ad. The result is true only when
// the wait has timed out.
bool AdMgr::StepRewardedWait() {
    engine::Time& time = Clock();
    AdLoadState state = AdLoadState::None;
    {
        std::lock_guard lock(m_StateLock);
        state = m_RewardedAdLoad;
    }
    if (state == AdLoadState::Loading) {
        // Unscaled time, because game time stands still during the wait and would never reach the
        // limit.
        if (m_Wait.TimedOut(time.unscaledDeltaTime())) {
            Log(RewardedAdEvent::RewardedAd_OutTime);
            m_Wait.End(time);
            ADRewardedCallBack callback = std::move(m_ADRewardedCallBack);
            // Cleared before the call, so the callback may request again. The load itself is not
            // cancelled, and an ad that arrives late serves the next request.
            m_ADRewardedCallBack = nullptr;
            if (callback) {
                callback(RewardAdCallBack::OnNoLoadedTimeOut, false);
            }
            return true;
        }
    }
    if (state == AdLoadState::NoLoad) {
        // The failure itself reaches the caller through the queue.
        m_Wait.End(time);
    }
    if (state == AdLoadState::Loaded) {
        m_Wait.End(time);
        bool show = false;
        {
            std::lock_guard lock(m_StateLock);
            // The state was copied earlier and a handler may have dropped the object since, so the
            // object itself is asked before the show is announced.
            if (m_RewardedAd && m_RewardedAd->IsLoaded()) {
                m_RewardedAdLoad = AdLoadState::Showing;
                show = true;
            }
        }
        if (show) {
            // Sent without the lock, as listeners may ask this class for its state; hence the
            // second test of the pointer below.
            Dispatch(SDKEventDispatcher::AdShow, true);
            std::lock_guard lock(m_StateLock);
            if (m_RewardedAd) {
                m_RewardedAd->Show();
            }
        }
    }
    return false;
}

// ---- read-only state ----

float AdMgr::LastClosedInterstitialAdTime() const {
    std::lock_guard lock(m_StateLock);
    return m_LastClosedInterstitialAdTime;
}
float AdMgr::LastClosedRewardedAdTime() const {
    std::lock_guard lock(m_StateLock);
    return m_LastClosedRewardedAdTime;
}
float AdMgr::LastCloseAdTime() const {
    std::lock_guard lock(m_StateLock);
    return m_LastCloseAdTime;
}
bool AdMgr::BannerLoaded() const {
    std::lock_guard lock(m_StateLock);
    return m_BannerLoaded;
}
// Asks the ad object itself, whereas RewardedAdLoading below goes by the recorded load state.
bool AdMgr::InterstitialAdLoaded() const {
    std::lock_guard lock(m_StateLock);
    return m_InterstitialAd && m_InterstitialAd->IsLoaded();
}
bool AdMgr::RewardedAdLoaded() const {
    std::lock_guard lock(m_StateLock);
    return m_RewardedAd && m_RewardedAd->IsLoaded();
}

bool AdMgr::RewardedAdLoading() const {
    std::lock_guard lock(m_StateLock);
    return m_RewardedAdLoad == AdLoadState::Loading;
}

// The values read before the lock belong to the main thread, so this has to be called there; those
// after it are also written by the handlers and are copied together under one lock.
AdMgr::Snapshot AdMgr::snapshot() const {
    Snapshot s;
    s.init = m_Init;
    s.initing = m_Initing;
    s.showRewardAd = m_Wait.Waiting();
    s.rewardAdTimer = m_Wait.timer();
    s.timeScaleBeforeAd = m_Wait.timeScaleBefore();
    s.hasLoadingOverlay = m_Wait.hasOverlay();
    s.state = m_State;
    std::lock_guard lock(m_StateLock);
    s.interstitial = m_InterstitialAdLoad;
    s.rewarded = m_RewardedAdLoad;
    s.curIntersAdID = m_CurIntersAdID;
    s.curRewardAdID = m_CurRewardAdID;
    s.curSkipAdID = m_CurSkipAdID;
    s.interstitialFailTimes = m_InterstitialLoadFialTimes;
    s.rewardedFailTimes = m_RewardedLoadFialTimes;
    s.curInterstitialAdCd = m_CurInterstitialAdCd;
    s.curRewardAdCd = m_CurRewardAdCd;
    s.interTimerArmed = m_StartUpInterLoadByCD;
    s.rewardTimerArmed = m_StartUpRewardLoadByCD;
    s.interLoadTimer = m_InterLoadTimer;
    s.rewardLoadTimer = m_RewardLoadTimer;
    s.hasRewardedAd = m_RewardedAd != nullptr;
    s.hasInterstitialAd = m_InterstitialAd != nullptr;
    s.rewardedUnit = m_RewardedAd ? m_RewardedAd->unitId() : "";
    s.interstitialUnit = m_InterstitialAd ? m_InterstitialAd->unitId() : "";
    return s;
}

// ---- end ----

void AdMgr::OnDestroy() {
    // Must name the same object and method as the registration in Init, and runs only if that took
    // place.
    if (m_ListensToLevel) {
        PlayerDataMgr::Instance().RemoveUpDateListener(engine::Action(this, &AdMgr::OnLevelChange));
        m_ListensToLevel = false;
    }
    m_Wait.DestroyOverlay();
    FullscreenAdPtr inter;
    FullscreenAdPtr rewarded;
    BannerPtr banner;
    {
        std::lock_guard lock(m_StateLock);
        inter = std::move(m_InterstitialAd);
        rewarded = std::move(m_RewardedAd);
        banner = std::move(m_BannerView);
        // Handlers of the dropped rewarded ad and banner that start after this find another serial
        // and leave the state alone.
        ++m_RewardedSerial;
        ++m_BannerSerial;
    }
    // Outside the lock: each waits for a handler of its own that may be running.
}
