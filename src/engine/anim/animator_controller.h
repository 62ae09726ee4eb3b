#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/asset.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/math.h"

namespace engine {

class BehaviourRegistry;
struct BehaviourType;

class Sprite;

enum class AnimatedProperty { Sprite, Position, Scale, Rotation };

// One animated property of one object: the animator's own object, or a descendant by path.
// Sprite keys hold until the next key; position, scale and rotation (degrees, in `value.x`)
// are local values interpolated linearly between keys and held before the first and after
// the last.
struct AnimationTrack {
    struct SpriteKey {
        float time = 0;
        std::shared_ptr<Sprite> sprite;
    };
    struct VectorKey {
        float time = 0;
        Vec3 value;
    };

    std::string path;  // empty: the animator's own object
    AnimatedProperty property = AnimatedProperty::Sprite;
    std::vector<SpriteKey> sprites;
    std::vector<VectorKey> keys;

    const std::shared_ptr<Sprite>& SpriteAt(float time) const;
    Vec3 ValueAt(float time) const;
};

struct AnimationClip {
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Where in the clip a state that has played `seconds` is: wrapped when looping, held at
    // the end otherwise.
    float ClipTime(double seconds) const;
};

struct StateTransition {
    int to = 0;          // state index
    float exitTime = 1;  // normalized time of the state at which it hands over
};

// A behaviour named in content with its fields, made anew for each animator.
struct BehaviourEntry {
    const BehaviourType* type = nullptr;
    std::vector<BehaviourSetter> fields;
    std::unique_ptr<StateMachineBehaviour> Create() const;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the state lasts 1 s and shows nothing
    float speed = 1;
    std::vector<StateTransition> transitions;
    std::vector<BehaviourEntry> behaviours;

    float length() const { return clip ? clip->length : 1.0F; }
    bool loop() const { return clip && clip->loop; }
};

// What compiling a controller needs from the engine.
struct ControllerEnv {
    const BehaviourRegistry& behaviours;
    // The sprite at a resource path; throws ContentError saying why there is none.
    std::function<std::shared_ptr<Sprite>(std::string_view path)> sprite;
    // Any resource, for behaviour fields.
    std::function<std::shared_ptr<Asset>(std::string_view path)> loadAsset;
};

// The states of an animator, their clips, timed transitions and behaviours: the resource
// "<path>.controller.json", shared by every animator that plays it (see docs/content.md).
class AnimatorController : public Asset {
  public:
    // Throws ContentError naming `file` and the place in it.
    static std::shared_ptr<AnimatorController> Compile(const Json& doc, const std::string& file,
                                                       const ControllerEnv& env);

    const std::vector<AnimatorState>& states() const { return states_; }
    const AnimatorState& state(int index) const { return states_[static_cast<std::size_t>(index)]; }
    int defaultState() const { return defaultState_; }
    // The state's index, or -1.
    int FindState(std::string_view name) const;

  private:
    std::vector<AnimatorState> states_;
    int defaultState_ = 0;
};

}  // namespace engine
