#pragma once

#include <utility>

#include "sdk/ad_types.h"

// The load-state rules that interstitials and rewarded ads share, over one kind's own fields
// (they keep their names in AdMgr). Used under AdMgr's state lock.
struct AdLoadTrack {
    AdLoadState& load;
    int& failTimes;
    float& loadAdCd;  // the reload delay
    float& curCd;     // the retry delay now in force
    bool& retryArmed;
    float& retryTimer;
    bool& loadNextFrame;

    // A load may start unless one is under way or done; it is then under way.
    bool StartLoad() {
        if (load == AdLoadState::Loading || load == AdLoadState::Loaded) {
            return false;
        }
        load = AdLoadState::Loading;
        return true;
    }
    // A retry after the delay in force; from the second failure on that is the reload delay.
    void LoadFailed() {
        load = AdLoadState::NoLoad;
        retryArmed = true;
        if (++failTimes >= 2) {
            curCd = loadAdCd;
        }
    }
    // A load at once (next frame), and a retry about a second later should it fail.
    void Closed() {
        load = AdLoadState::NoLoad;
        retryTimer = curCd - 1;
        retryArmed = true;
        loadNextFrame = true;
    }
    // Counts `dt` on an armed retry timer; true when it fires (and is disarmed).
    bool RetryDue(float dt) {
        if (!retryArmed) {
            return false;
        }
        retryTimer += dt;
        if (retryTimer <= curCd) {
            return false;
        }
        retryArmed = false;
        retryTimer = 0;
        return true;
    }
    bool TakeLoadNextFrame() { return std::exchange(loadNextFrame, false); }
};
