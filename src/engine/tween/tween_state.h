#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/delegate.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_track.h"

namespace engine {

// One tween as the manager keeps it; game code holds a Tween handle instead.
struct TweenState {
    std::uint64_t id = 0;
    std::unique_ptr<TweenTrack> track;
    ObjectId target;  // zero: none
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Action onComplete;
    double elapsed = 0;  // game seconds played, the delay included
    bool started = false;
    bool paused = false;
    bool active = true;
};

}  // namespace engine
