#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_state.h"
#include "engine/tween/tween_track.h"

namespace engine {

class Engine;
class Random;

// The tween manager of one engine, installed as an engine service on first use. It advances
// every tween once a frame in the Tween phase by the frame's game time, so tweens stand
// still at time scale 0. A tween with a target object ends, untouched and without its
// callback, at the first step after that object is destroyed. Tweens started or killed from
// a callback take effect at once; new ones first advance in the next frame.
class Tweens : public std::enable_shared_from_this<Tweens> {
    struct Key {};

  public:
    Tweens(Key, Engine& engine) : engine_(engine) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The engine's manager, created (and hooked into the frame) on first use.
    static Tweens& Of(Engine& engine);
    // The manager, or null when no tween was ever started on this engine.
    static Tweens* Find(Engine& engine);
    // Of() the current engine.
    static Tweens& Current();

    // A tween of any value through a getter and a setter. With a `target`, the tween ends
    // when that object is destroyed; the getter and setter may then use it freely.
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration,
             const Object* target = nullptr) {
        return Start(std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), end),
                     duration, target);
    }
    // A tween of any track (see TweenTrack).
    Tween Start(std::unique_ptr<TweenTrack> track, float duration, const Object* target);

    // Ends every tween of `target` (see Tween::Kill); returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    std::size_t ActiveCount() const;

    // Advances every tween by `deltaTime` game seconds; the engine's Tween phase calls it.
    void Step(float deltaTime);

    Random& random();

  private:
    friend class Tween;

    // The active tween with this id, or null. A tween whose target is gone ends here.
    TweenState* Find(std::uint64_t id);
    void Kill(TweenState& state, bool complete);
    void Advance(TweenState& state, float deltaTime);
    void Show(TweenState& state, double played);
    void Finish(TweenState& state);

    Engine& engine_;
    std::vector<std::unique_ptr<TweenState>> states_;  // by ascending id
    std::uint64_t nextId_ = 1;
    bool stepping_ = false;
};

// A tween of any value on the current engine (see Tweens::To), for example a size:
//
//     engine::TweenTo<engine::Vec2>([&rt] { return rt.sizeDelta; },
//                                   [&rt](engine::Vec2 v) { rt.SetSizeDelta(v); }, {0, 0}, 0.75F,
//                                   &rt);
template <class T>
Tween TweenTo(std::type_identity_t<std::function<T()>> getter,
              std::type_identity_t<std::function<void(T)>> setter, T end, float duration,
              const Object* target = nullptr) {
    return Tweens::Current().To<T>(std::move(getter), std::move(setter), end, duration, target);
}

// Ends every tween of `target` on the current engine; returns how many.
int KillTweens(const Object& target, bool complete = false);

}  // namespace engine
