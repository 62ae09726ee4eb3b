/*
 * Plays the states of an AnimatorController on an object and its children. Play, Start and
 * transitions only request a state through Switch, which changes current_ and generation_; Settle,
 * run within Step, compares these with entered_ and enteredGeneration_ and makes the exit and
 * enter calls. Step then advances time, calls the behaviours, follows due transitions and lets
 * ShowPose write the clip's values to the bound targets. Behaviours may call Play or destroy the
 * animator at any of these points, so CallAll and Settle return false when the step must stop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <exception>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Enough for any sensible chain of hand-overs in one frame; more means two states hand over
// to each other at once, forever.
constexpr int kMaxSwitchesPerStep = 16;

// The names must stay in the order of the Call enumerators, because CallAll passes the
// enumerator's value as the index.
const char* CallName(int call) {
    static constexpr const char* kNames[] = {"OnStateEnter", "OnStateUpdate", "OnStateExit"};
    return kNames[call];
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Fields(FieldTable& t) {
    // Bound to the setter rather than the member, so a controller from content also gets its
    // behaviours created and its state reset.
    t.Add("controller", &Animator::SetController);
    t.Add("speed", &Animator::speed);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    // CallAll may be looping over behaviours_ at this moment, and clearing that list would destroy
    // the behaviour being called.
    if (stepping_) {
        Debug::LogError("Animator of " + Quote(name()) +
                        ": the controller cannot change while its states run");
        return;
    }
    controller_ = std::move(controller);
    behaviours_.clear();
    current_ = -1;
    // Forgets the entered state, so the old controller's behaviours get no OnStateExit.
    entered_ = -1;
    seconds_ = 0;
    ++generation_;
    boundState_ = -1;
    missingNoted_.clear();
    if (!controller_) {
        return;
    }
    for (const auto& state : controller_->states()) {
        // Adds one list per state, empty or not, so that behaviours_ can be indexed by state
        // number.
        auto& list = behaviours_.emplace_back();
        for (const auto& entry : state.behaviours) {
            list.push_back(entry.Create());
        }
    }
    if (started_) {
        Switch(controller_->defaultState(), 0);
    }
}

void Animator::Awake() {
    AnimationSystem::Of(Engine::Current()).Add(*this);
}

void Animator::Start() {
    started_ = true;
    // A Play made before Start has already chosen a state, which the default must not replace.
    if (controller_ && current_ < 0) {
        Switch(controller_->defaultState(), 0);
    }
}

void Animator::OnDestroy() {
    if (Engine::HasCurrent()) {
        // Find rather than Of, so that destroying an animator never installs a new system.
        if (AnimationSystem* system = AnimationSystem::Find(Engine::Current())) {
            system->Remove(*this);
        }
    }
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        Debug::LogError("Animator of " + Quote(name()) + ": no state " + Quote(state) +
                        (controller_ ? " in " + Quote(controller_->resourcePath())
                                     : std::string(" (it has no controller)")));
        return;
    }
    // Turns the fraction into seconds: 0.5 of a 0.8 s state starts at 0.4 s, and negative values
    // start at 0. The state becomes current at once, but its behaviours are entered only when
    // Settle runs.
    Switch(index, static_cast<double>(std::max(0.0F, normalizedTime)) *
                      static_cast<double>(controller_->state(index).length()));
}

void Animator::PlayIfNotCurrent(std::string_view state) {
    // current_ includes a switch that is still pending, so repeated calls before the next step do
    // not restart the state.
    if (current_ >= 0 && currentStateName() == state) {
        return;
    }
    Play(state);
}

bool Animator::HasState(std::string_view state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

std::string_view Animator::currentStateName() const {
    return current_ < 0 ? std::string_view{} : std::string_view(controller_->state(current_).name);
}

float Animator::normalizedTime() const {
    return current_ < 0 ? 0.0F : Info(current_, seconds_).normalizedTime;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return current_ < 0 ? AnimatorStateInfo{} : Info(current_, seconds_);
}

AnimatorStateInfo Animator::Info(int state, double seconds) const {
    const AnimatorState& s = controller_->state(state);
    AnimatorStateInfo info;
    info.name = s.name;
    info.length = s.length();
    // Not wrapped for loops: 1.5 s into a 1 s state gives 1.5.
    info.normalizedTime = static_cast<float>(seconds / static_cast<double>(info.length));
    info.loop = s.loop();
    info.speed = s.speed;
    return info;
}

void Animator::Switch(int state, double seconds) {
    // Only a state that was really entered has an exit time worth keeping. If two switches come
    // before Settle, the second must not overwrite the time at which the entered state was left.
    if (entered_ == current_ && enteredGeneration_ == generation_) {
        exitSeconds_ = seconds_;
    }
    current_ = state;
    seconds_ = seconds;
    // Makes a switch to the state already current count as new, so it is exited and entered again.
    ++generation_;
}

void Animator::Step(float deltaTime) {
    if (!started_ || !controller_ || current_ < 0 || !Alive()) {
        return;
    }
    // Clears stepping_ on every return path below; left set, it would make SetController refuse
    // for good.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard(stepping_);
    switchesThisStep_ = 0;
    // A pending switch is settled and shown at its start time without adding this frame's time.
    // This comes before the deltaTime check, so Play also takes effect while game time stands
    // still.
    if (entered_ != current_ || enteredGeneration_ != generation_) {
        if (Settle()) {
            ShowPose();
        }
        return;
    }
    if (deltaTime <= 0) {
        return;
    }
    seconds_ += static_cast<double>(deltaTime) *
                static_cast<double>(std::max(0.0F, speed) * controller_->state(current_).speed);
    // A state whose transition is due this frame gets no OnStateUpdate; it goes straight to its
    // exit.
    if (DueTransition() == nullptr) {
        // Settle follows because OnStateUpdate may have called Play; the loop below then looks at
        // the new state's transitions.
        if (!CallAll(current_, Call::Update, seconds_) || !Settle()) {
            return;
        }
    }
    while (const StateTransition* t = DueTransition()) {
        double handOver = static_cast<double>(t->exitTime) *
                          static_cast<double>(controller_->state(current_).length());
        // Time past the exit point is carried over: with a length of 0.5 s, exitTime 1 and 0.53 s
        // played, the next state starts at 0.03 s. A long frame can thus pass through several
        // short states.
        Switch(t->to, std::max(0.0, seconds_ - handOver));
        if (!Settle()) {
            return;
        }
    }
    ShowPose();
}

const StateTransition* Animator::DueTransition() const {
    // A little slack, so that a clip of 0.1 s at 0.02 s frames hands over on its 5th frame
    // despite float sums.
    constexpr double kSlack = 1e-6;
    double normalized = seconds_ / static_cast<double>(controller_->state(current_).length());
    // Listed order decides: the first transition whose exit time is reached wins, even if a later
    // one has a smaller exitTime.
    for (const auto& t : controller_->state(current_).transitions) {
        if (normalized + kSlack >= static_cast<double>(t.exitTime)) {
            return &t;
        }
    }
    return nullptr;
}

// Repeats until the entered state is the requested one, since OnStateExit and OnStateEnter may
// call Play themselves. Returns false when the animator is gone or the switch limit is reached; in
// the latter case the switch stays pending for the next Step.
bool Animator::Settle() {
    while (entered_ != current_ || enteredGeneration_ != generation_) {
        if (++switchesThisStep_ > kMaxSwitchesPerStep) {
            Debug::LogError("Animator of " + Quote(name()) + ": more than " +
                            std::to_string(kMaxSwitchesPerStep) +
                            " state switches in one frame; the rest waits for the next frame");
            return false;
        }
        if (entered_ >= 0) {
            int old = entered_;
            // Cleared before the call, so the state is exited only once even if the step stops
            // here.
            entered_ = -1;
            if (!CallAll(old, Call::Exit, exitSeconds_)) {
                return false;
            }
        }
        // Reads current_ after the exit calls: if OnStateExit called Play, that newer state is
        // entered and the one first requested is skipped.
        entered_ = current_;
        enteredGeneration_ = generation_;
        if (!CallAll(current_, Call::Enter, seconds_)) {
            return false;
        }
    }
    return Alive();
}

bool Animator::CallAll(int state, Call call, double seconds) {
    // Taken once before the loop, so each behaviour in the list sees the same state and time even
    // if an earlier one calls Play.
    const AnimatorStateInfo info = Info(state, seconds);
    const auto& list = behaviours_[static_cast<std::size_t>(state)];
    for (const auto& behaviour : list) {
        // An earlier behaviour may have destroyed this animator, so the rest are not called.
        if (!Alive()) {
            return false;
        }
        try {
            switch (call) {
                case Call::Enter:
                    behaviour->OnStateEnter(*this, info);
                    break;
                case Call::Update:
                    behaviour->OnStateUpdate(*this, info);
                    break;
                case Call::Exit:
                    behaviour->OnStateExit(*this, info);
                    break;
            }
        } catch (const std::exception& e) {
            // As in any other game code: logged, and play goes on.
            Debug::LogError("Animator of " + Quote(name()) + ": state " + Quote(info.name) + " " +
                            CallName(static_cast<int>(call)) + " failed: " + e.what());
        }
    }
    return Alive();
}

// Finds the targets of the current state's clip once; ShowPose reuses them until another state is
// shown or the controller is set, so a child added meanwhile is not picked up before then.
void Animator::Bind() {
    boundState_ = current_;
    bindings_.clear();
    const AnimatorState& state = controller_->state(current_);
    if (!state.clip) {
        return;
    }
    auto note = [&](std::size_t track, const std::string& what) {
        // Each state and track pair is inserted once, which limits the warning to one per
        // controller set, however often the state is bound.
        if (missingNoted_.emplace(current_, track).second) {
            Debug::LogWarning("Animator of " + Quote(name()) + ": state " + Quote(state.name) +
                              " " + what);
        }
    };
    for (std::size_t i = 0; i < state.clip->tracks.size(); ++i) {
        const AnimationTrack& track = state.clip->tracks[i];
        // Added before the target is looked up, so bindings_ keeps the same indices as the clip's
        // tracks even when a target is missing.
        Binding& binding = bindings_.emplace_back();
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) {
            note(i, "animates " + Quote(track.path) + ", which is not below it");
            continue;
        }
        binding.transform = target;
        if (track.property == AnimatedProperty::Sprite) {
            binding.renderer = target->gameObject().GetComponent<SpriteRenderer>();
            if (!binding.renderer) {
                note(i,
                     "shows sprites on " + Quote(target->name()) + ", which has no SpriteRenderer");
            }
        }
    }
}

void Animator::ShowPose() {
    // A state without a clip leaves the last pose in place.
    if (current_ < 0 || !controller_->state(current_).clip) {
        return;
    }
    if (boundState_ != current_) {
        Bind();
    }
    const AnimationClip& clip = *controller_->state(current_).clip;
    float time = clip.ClipTime(seconds_);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        const Binding& binding = bindings_[i];
        if (track.property == AnimatedProperty::Sprite) {
            if (SpriteRenderer* renderer = binding.renderer.get()) {
                renderer->sprite = track.SpriteAt(time);
            }
            continue;
        }
        Transform* target = binding.transform.get();
        // Covers a target that was not found in Bind; the other tracks still play.
        if (!target) {
            continue;
        }
        Vec3 value = track.ValueAt(time);
        switch (track.property) {
            case AnimatedProperty::Position:
                target->SetLocalPosition(value);
                break;
            case AnimatedProperty::Scale:
                target->SetLocalScale(value);
                break;
            case AnimatedProperty::Rotation:
                // Rotation is a single angle, carried in the x component of the track's value.
                target->SetLocalRotation(value.x);
                break;
            case AnimatedProperty::Sprite:
                break;
        }
    }
}

}  // namespace engine
