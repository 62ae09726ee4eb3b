#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"

namespace engine {

class SpriteRenderer;
class AnimationSystem;

// Plays the states of a controller on its object and the objects below it. On its first frame
// it plays the controller's default state. Every animation phase it advances the current state
// by the frame's game time times `speed` (so it stands still at time scale 0), takes a timed
// transition once the state's normalized time reaches the transition's exit time, runs the
// state behaviours and shows the clip's pose.
//
// Order of behaviour calls in one step: a state switched to since the last step (by Start,
// Play or a transition) has its old state's OnStateExit, then its own OnStateEnter; a state
// entered before this step gets OnStateUpdate. A state's entry step shows its pose at its
// start time and does not advance. An animator that is inactive or disabled stands still and
// keeps its state.
class Animator : public Component {
  public:
    Animator();
    ~Animator() override;

    // Multiplies the time of every state; below 0 counts as 0.
    float speed = 1;

    static void Fields(FieldTable& t);

    // Replaces the controller: new behaviour instances, and the default state plays from the
    // next step (no exit call for the state that played). Not from a state behaviour.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

    // Switches to `state` at once, at `normalizedTime` (0: from the start), even when it is
    // the current state; the queries below see the new state at once, its behaviours' exit and
    // enter calls run in the animation phase. An unknown state is logged and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0);
    // Play, unless `state` is already the current state, which then goes on.
    void PlayIfNotCurrent(std::string_view state);
    bool HasState(std::string_view state) const;

    // The current state; empty before the first state plays.
    std::string_view currentStateName() const;
    bool IsPlaying(std::string_view state) const { return currentStateName() == state; }
    float normalizedTime() const;
    AnimatorStateInfo GetCurrentStateInfo() const;

    // This animator's behaviour instances of type T, over all states in content order.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& list : behaviours_) {
            for (const auto& b : list) {
                if (auto* t = dynamic_cast<T*>(b.get())) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    template <class T>
    T* GetBehaviour() const {
        auto all = GetBehaviours<T>();
        return all.empty() ? nullptr : all.front();
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    friend class AnimationSystem;
    enum class Call { Enter, Update, Exit };
    struct Binding {
        Ref<Transform> transform;
        Ref<SpriteRenderer> renderer;
    };

    // One animation step of `deltaTime` game seconds.
    void Step(float deltaTime);
    bool Alive() const { return isActiveAndEnabled(); }
    // Runs exit and enter calls until the entered state is the current one; false when the
    // animator stopped (switched off, destroyed) or switched too often.
    bool Settle();
    void Switch(int state, double seconds);
    bool CallAll(int state, Call call, double seconds);
    AnimatorStateInfo Info(int state, double seconds) const;
    const StateTransition* DueTransition() const;
    void ShowPose();
    void Bind();

    std::shared_ptr<AnimatorController> controller_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    int current_ = -1;
    double seconds_ = 0;       // time played in the current state, in clip seconds
    unsigned generation_ = 0;  // counts switches, so that playing the same state again restarts
    int entered_ = -1;         // the state whose OnStateEnter ran and OnStateExit has not
    unsigned enteredGeneration_ = 0;
    double exitSeconds_ = 0;  // time of the entered state when it was switched away from
    int switchesThisStep_ = 0;
    bool started_ = false;
    bool stepping_ = false;
    int boundState_ = -1;
    std::vector<Binding> bindings_;                       // per track of the bound state's clip
    std::set<std::pair<int, std::size_t>> missingNoted_;  // (state, track) already logged
};

}  // namespace engine
