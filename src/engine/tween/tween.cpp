/*
 * Handle calls go through With, which looks the tween up by id each time, so a handle never holds
 * a pointer to a state that Step may have erased.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/tween/tweens.h"

namespace engine {

// Runs `f(manager, state)` when the tween is still active; does nothing otherwise.
template <class F>
void Tween::With(F&& f) const {
    // The lock keeps the manager alive while f runs, including any completion callback that Kill
    // triggers.
    std::shared_ptr<Tweens> owner = owner_.lock();
    if (!owner) {
        return;
    }
    if (TweenState* state = owner->Find(id_)) {
        f(*owner, *state);
    }
}

Tween Tween::SetEase(Ease ease) const {
    With([ease](Tweens&, TweenState& s) { s.ease = ease; });
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    With([loops, type](Tweens&, TweenState& s) {
        // Any negative count becomes -1, the endless mark; 0 is raised to one run.
        s.loops = loops < 0 ? -1 : std::max(1, loops);
        s.loopType = type;
    });
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    With([seconds](Tweens&, TweenState& s) {
        // Progress is elapsed time minus delay, so a later change would make the value jump.
        if (!s.started) {
            s.delay = std::max(0.0F, seconds);
        }
    });
    return *this;
}

Tween Tween::OnComplete(Action callback) const {
    With([&callback](Tweens&, TweenState& s) { s.onComplete = std::move(callback); });
    return *this;
}

void Tween::Pause() const {
    // Elapsed time stops too, so a pause also holds a delay still.
    With([](Tweens&, TweenState& s) { s.paused = true; });
}

void Tween::Play() const {
    With([](Tweens&, TweenState& s) { s.paused = false; });
}

void Tween::Kill(bool complete) const {
    With([complete](Tweens& owner, TweenState& s) { owner.Kill(s, complete); });
}

bool Tween::IsActive() const {
    bool active = false;
    With([&active](Tweens&, TweenState&) { active = true; });
    return active;
}

bool Tween::IsPlaying() const {
    bool playing = false;
    With([&playing](Tweens&, TweenState& s) { playing = !s.paused; });
    return playing;
}

}  // namespace engine
