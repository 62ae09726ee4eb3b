#pragma once

#include <functional>
#include <string_view>

namespace engine {

class Animator;
class BehaviourFieldTable;

// What a state behaviour learns about its state at each call.
struct AnimatorStateInfo {
    std::string_view name;
    // Time in the state over the clip's length: 0 at entry, 1 at the clip's end; it goes on
    // counting past 1 (a looping clip's second round is 1 to 2).
    float normalizedTime = 0;
    float length = 0;  // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1;  // the state's own speed factor
};

// Code attached to an animator state in content: entered when the state starts, updated every
// animation step while it plays (not in its entry step), exited when it is left. Each animator
// has its own instances, made when its controller is set. Calls run in the engine's animation
// phase; an animator switched off or destroyed by a call makes no further calls.
class StateMachineBehaviour {
  public:
    StateMachineBehaviour() = default;
    virtual ~StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = delete;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

using BehaviourSetter = std::function<void(StateMachineBehaviour&)>;

}  // namespace engine
