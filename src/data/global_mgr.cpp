/*
 * Links SDK events to the background music and sends vibration requests the other way. The
 * listener is added in OnAwake and removed in BeforOnDestroy with the same object and method.
 */
#include "data/global_mgr.h"

#include "engine/core/log.h"
#include "frame/music_mgr.h"
#include "frame/sdk_event_dispatcher.h"

void GlobalMgr::OnAwake() {
    SDKEventDispatcher::Instance().AddEventListener(SDKEventDispatcher::PauseAllAudio,
                                                    {this, &GlobalMgr::OnPauseAllAudio});
}

void GlobalMgr::BeforOnDestroy() {
    SDKEventDispatcher::Instance().RemoveEventListener(SDKEventDispatcher::PauseAllAudio,
                                                       {this, &GlobalMgr::OnPauseAllAudio});
}

void GlobalMgr::OnPauseAllAudio(std::any pause) {
    // The pointer form of any_cast gives null for another type instead of throwing.
    const bool* paused = std::any_cast<bool>(&pause);
    if (!paused) {
        engine::Debug::LogWarning("PauseAllAudio without a bool: ignored");
        return;
    }
    if (*paused) {
        MusicMgr::Instance().PauseBKMusic();
    } else {
        // The track starts again from its beginning, whatever played before.
        MusicMgr::Instance().PlayBkMusic("BGM");
    }
}

void GlobalMgr::Vibrate(std::int32_t duration) {
    // std::any keeps the exact type, so a listener must cast to std::int32_t.
    SDKEventDispatcher::Instance().Dispatch(kVibrateEvent, std::any(duration));
}
