/*
 * Stops the game's clock for a rewarded request, puts up a loading overlay and counts unscaled
 * time towards a timeout. StopGame has to run before Begin: it saves the scale only while the
 * waiting flag is down, and Begin raises that flag. End undoes both and lowers the flag.
 */
#include "sdk/rewarded_wait.h"

#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "frame/res_mgr.h"

void RewardedWait::StopGame(engine::Time& time) {
    std::ostringstream line;
    line << "timeScale: " << time.timeScale();
    engine::Debug::Log(line.str());
    // A request made while another waits keeps the scale the first one saved (it is 0 now).
    if (!m_ShowReawrdAD) {
        m_TimeScale_BeforeAD = time.timeScale();
    }
    time.SetTimeScale(0);
}

void RewardedWait::RestoreTimeScale(engine::Time& time) const {
    time.SetTimeScale(m_TimeScale_BeforeAD);
}

void RewardedWait::Begin() {
    m_RewardAdTimer = 0;
    m_ShowReawrdAD = true;
    // An overlapping request replaces the overlay of the earlier one.
    DestroyOverlay();
    if (engine::GameObject* overlay =
            ResMgr::Instance().Load<engine::GameObject>(kLoadingTemplate)) {
        overlay->transform().SetPosition({0, 0, 0});
        overlay->transform().SetLocalScale({1, 1, 1});
        overlay->transform().SetRotation(0);
        AdLoading = overlay;
    } else {
        engine::Debug::LogError(std::string("AdMgr: no template \"") + kLoadingTemplate + "\"");
    }
    engine::Debug::Log("CanCallPhoneBack false");
}

bool RewardedWait::TimedOut(float unscaledDt) {
    m_RewardAdTimer += unscaledDt;
    // Strictly greater: with a timeout of 5, a total of exactly 5 still waits.
    return m_RewardAdTimer > m_RewardAdTimeOut;
}

void RewardedWait::End(engine::Time& time) {
    RestoreTimeScale(time);
    DestroyOverlay();
    m_ShowReawrdAD = false;
    engine::Debug::Log("CanCallPhoneBack true");
}

void RewardedWait::DestroyOverlay() {
    if (AdLoading) {
        engine::Destroy(*AdLoading);
    }
    AdLoading.reset();
}
