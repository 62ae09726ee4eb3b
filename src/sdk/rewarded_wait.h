#pragma once

#include "engine/core/engine.h"

// The wait of a rewarded (or skip) request for its ad: the game stopped (time scale 0), the
// loading overlay up, and a timeout counted in real time. Main thread only; AdMgr decides when
// a wait ends, this holds what ending it undoes.
class RewardedWait {
  public:
    static constexpr const char* kLoadingTemplate = "SdkLoading";

    void SetTimeOut(float seconds) { m_RewardAdTimeOut = seconds; }
    bool Waiting() const { return m_ShowReawrdAD; }

    // Stops the game, keeping the scale of before the first of overlapping requests.
    void StopGame(engine::Time& time);
    void RestoreTimeScale(engine::Time& time) const;
    // The wait begins: timer at 0, the overlay (a fresh one) up.
    void Begin();
    // Counts the frame's real time; true once the timeout has passed.
    bool TimedOut(float unscaledDt);
    // The game runs again at its saved scale, the overlay goes.
    void End(engine::Time& time);
    void DestroyOverlay();

    float timer() const { return m_RewardAdTimer; }
    float timeScaleBefore() const { return m_TimeScale_BeforeAD; }
    bool hasOverlay() const { return static_cast<bool>(AdLoading); }

  private:
    bool m_ShowReawrdAD = false;
    float m_RewardAdTimeOut = 0;
    float m_RewardAdTimer = 0;
    float m_TimeScale_BeforeAD = 1;
    engine::Ref<engine::GameObject> AdLoading;
};
