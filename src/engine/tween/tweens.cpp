#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The service entry: owns the manager (handles see it through weak pointers) and its place
// in the frame.
struct TweenService {
    TweenService(Engine& e, std::shared_ptr<Tweens> t) : engine(e), tweens(std::move(t)) {
        Tweens* raw = tweens.get();
        hook = engine.AddHook(Phase::Tween, [raw, &e] { raw->Step(e.time().deltaTime()); });
    }
    ~TweenService() { engine.RemoveHook(hook); }
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    Engine& engine;
    std::shared_ptr<Tweens> tweens;
    int hook = 0;
};

// Frame times are floats summed over many frames: a tween of 0.5 s at 0.02 s frames must end
// on its 25th frame, not one frame late for a rounding error.
double Tolerance(double seconds) {
    return 1e-6 * (1 + seconds);
}

// Destroyed, or waiting for destruction at the end of this frame.
bool TargetGone(const TweenState& s) {
    if (!s.target) {
        return false;
    }
    Object* object = ObjectTable::Instance().Find(s.target);
    if (object == nullptr) {
        return true;
    }
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        return component->isDestroyPending();
    }
    if (const auto* gameObject = dynamic_cast<const GameObject*>(object)) {
        return gameObject->isDestroyPending();
    }
    return false;
}

void Begin(TweenState& s) {
    if (!s.started) {
        s.started = true;
        s.track->Begin();
    }
}

struct SteppingGuard {
    explicit SteppingGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~SteppingGuard() { flag_ = false; }
    SteppingGuard(const SteppingGuard&) = delete;
    SteppingGuard& operator=(const SteppingGuard&) = delete;
    bool& flag_;
};

}  // namespace

Tweens& Tweens::Of(Engine& engine) {
    if (Tweens* found = Find(engine)) {
        return *found;
    }
    auto tweens = std::make_shared<Tweens>(Key{}, engine);
    return *engine.services()
                .Provide(std::make_unique<TweenService>(engine, std::move(tweens)))
                .tweens;
}

Tweens* Tweens::Find(Engine& engine) {
    auto* service = engine.services().Find<TweenService>();
    return service ? service->tweens.get() : nullptr;
}

Tweens& Tweens::Current() {
    return Of(Engine::Current());
}

Random& Tweens::random() {
    return engine_.random();
}

Tween Tweens::Start(std::unique_ptr<TweenTrack> track, float duration, const Object* target) {
    auto state = std::make_unique<TweenState>();
    state->id = nextId_++;
    state->track = std::move(track);
    state->target = target ? target->Id() : ObjectId{};
    state->duration = std::max(0.0F, duration);
    std::uint64_t id = state->id;
    states_.push_back(std::move(state));
    return Tween(weak_from_this(), id);
}

TweenState* Tweens::Find(std::uint64_t id) {
    auto it = std::lower_bound(states_.begin(), states_.end(), id,
                               [](const auto& s, std::uint64_t value) { return s->id < value; });
    if (it == states_.end() || (*it)->id != id || !(*it)->active) {
        return nullptr;
    }
    if (TargetGone(**it)) {
        (*it)->active = false;
        return nullptr;
    }
    return it->get();
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
    ObjectId id = target.Id();
    int killed = 0;
    // Completing may run callbacks that start more tweens; those are left alone.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& s = *states_[i];
        if (s.active && s.target == id) {
            Kill(s, complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& s = *states_[i];
        if (s.active) {
            Kill(s, complete);
            ++killed;
        }
    }
    return killed;
}

bool Tweens::IsTweening(const Object& target) const {
    ObjectId id = target.Id();
    return std::any_of(states_.begin(), states_.end(), [id](const auto& s) {
        return s->active && s->target == id && !TargetGone(*s);
    });
}

std::size_t Tweens::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(),
                      [](const auto& s) { return s->active && !TargetGone(*s); }));
}

void Tweens::Kill(TweenState& s, bool complete) {
    if (!s.active) {
        return;
    }
    if (TargetGone(s)) {
        s.active = false;
        return;
    }
    if (complete && s.loops > 0) {
        Finish(s);
        return;
    }
    s.active = false;
}

void Tweens::Step(float deltaTime) {
    if (stepping_) {
        return;
    }
    {
        SteppingGuard guard(stepping_);
        // Tweens started during the step (from callbacks) wait for the next one. States live
        // on the heap, so a reference stays valid while the list grows.
        const std::size_t count = states_.size();
        for (std::size_t i = 0; i < count; ++i) {
            TweenState& s = *states_[i];
            if (s.active) {
                Advance(s, deltaTime);
            }
        }
    }
    // Ended tweens go only here, never while a track or callback of theirs may be running.
    std::erase_if(states_, [](const auto& s) { return !s->active; });
}

void Tweens::Advance(TweenState& s, float deltaTime) {
    if (TargetGone(s)) {
        s.active = false;
        return;
    }
    if (s.paused) {
        return;
    }
    s.elapsed += static_cast<double>(deltaTime);
    double played = s.elapsed - static_cast<double>(s.delay);
    if (played < -Tolerance(static_cast<double>(s.delay))) {
        return;
    }
    played = std::max(0.0, played);
    Begin(s);
    if (s.loops > 0) {
        double total = static_cast<double>(s.duration) * s.loops;
        if (played >= total - Tolerance(total)) {
            Finish(s);
            return;
        }
    }
    Show(s, played);
}

void Tweens::Show(TweenState& s, double played) {
    float progress = 1;
    if (s.duration > 0) {
        double runs = played / static_cast<double>(s.duration);
        // A run boundary reached up to rounding counts as reached.
        if (double whole = std::round(runs); std::abs(runs - whole) < Tolerance(runs)) {
            runs = whole;
        }
        double run = std::floor(runs);
        double within = runs - run;
        // On a boundary the run just finished shows its end.
        if (within == 0 && run > 0) {
            run -= 1;
            within = 1;
        }
        // Yoyo runs back in time: the value retraces the forward run.
        bool backward = s.loopType == LoopType::Yoyo && std::fmod(run, 2.0) == 1.0;
        progress = static_cast<float>(backward ? 1.0 - within : within);
    }
    s.track->Apply(EaseAt(s.ease, progress));
}

void Tweens::Finish(TweenState& s) {
    Begin(s);
    s.active = false;
    // An even number of Yoyo runs ends where it began.
    bool atStart = s.loopType == LoopType::Yoyo && s.loops % 2 == 0;
    s.track->Apply(atStart ? 0.0F : 1.0F);
    Action callback = std::move(s.onComplete);
    s.onComplete = {};
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("tween completion callback failed: ") + e.what());
    }
}

int KillTweens(const Object& target, bool complete) {
    Tweens* tweens = Tweens::Find(Engine::Current());
    return tweens ? tweens->KillTweensOf(target, complete) : 0;
}

}  // namespace engine
