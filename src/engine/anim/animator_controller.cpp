/*
 * Turns a controller's JSON document into animator states with their clips, tracks, transitions
 * and behaviours, and samples those clips while they play. Compile creates an empty controller and
 * lets a Compiler fill it in passes: first the state names, then the named clips, then the states,
 * which look up both. Content that breaks a rule ends in a thrown error that carries the file and
 * the place, so a half-filled controller is not returned. The sampling functions further down rely
 * on what compiling enforces: key lists are non-empty and in order of time, and clip lengths are
 * above 0.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/anim/behaviour_registry.h"
#include "engine/core/content_error.h"
#include "engine/core/strings.h"

namespace engine {
namespace {

using Keys = std::set<std::string, std::less<>>;

// The members content may use at each level; Members refuses others, so a new member must be added
// here before it can be read. "comment" is let through and then ignored.
const Keys kControllerKeys = {"defaultState", "clips", "states", "comment"};
const Keys kStateKeys = {"name", "clip", "speed", "behaviours", "transitions", "comment"};
const Keys kClipKeys = {"length", "loop", "tracks", "comment"};
const Keys kTrackKeys = {"path", "property", "keys", "frames", "frameRate", "comment"};
const Keys kTransitionKeys = {"to", "exitTime", "comment"};

// Builds the place shown in messages, outermost part first: "clips" and "tracks[1]" give "clips >
// tracks[1]".
std::string Join(const std::string& where, const std::string& more) {
    return where.empty() ? more : where + " > " + more;
}

// Runs before the element has been checked, so it tests for an object with a text name itself. The
// index is there even when the name is not.
std::string Item(const char* list, std::size_t i, const Json& j) {
    std::string s = std::string(list) + "[" + std::to_string(i) + "]";
    if (j.is_object() && j.contains("name") && j.at("name").is_string()) {
        s += " " + Quote(j.at("name").get<std::string>());
    }
    return s;
}

class Compiler {
  public:
    Compiler(const std::string& file, const ControllerEnv& env) : file_(file), env_(env) {}

    // Being noreturn lets functions with a result, such as Get, end in a call to it without a
    // return statement.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ContentError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    void Members(const Json& j, const Keys& keys, const std::string& where) const {
        if (!j.is_object()) {
            Fail(where, "expected an object");
        }
        for (const auto& [key, value] : j.items()) {
            if (!keys.contains(key)) {
                Fail(where, "unknown member " + Quote(key));
            }
        }
    }

    // A member read as T, with the JSON library's complaint turned into a placed message.
    template <class T>
    T Get(const Json& j, const char* key, T fallback, const std::string& where) const {
        // Only an absent member takes the fallback. One that is present, even as null, has to
        // convert to T.
        if (!j.contains(key)) {
            return fallback;
        }
        try {
            return j.at(key).get<T>();
        } catch (const std::exception& e) {
            Fail(Join(where, Quote(key)), e.what());
        }
    }

    float Number(const Json& j, const char* key, float fallback, const std::string& where) const {
        if (j.contains(key) && !j.at(key).is_number()) {
            Fail(Join(where, Quote(key)), "expected a number");
        }
        float value = Get<float>(j, key, fallback, where);
        // The fallback passes through this test too, so a computed one, such as the clip end time
        // that Clip passes for "length", must also be finite.
        if (!std::isfinite(value)) {
            Fail(Join(where, Quote(key)), "expected a finite number");
        }
        return value;
    }

    // Expects `states` to be empty: the indices in `names` are positions in the JSON list, and
    // they match the vector only because states are appended in that same order.
    void Run(const Json& doc, std::vector<AnimatorState>& states, int& defaultState) {
        Members(doc, kControllerKeys, "");
        if (!doc.contains("states") || !doc.at("states").is_array() || doc.at("states").empty()) {
            Fail("", "\"states\" must be a non-empty array of states");
        }
        const Json& list = doc.at("states");
        // Names first, so that transitions may point forward.
        std::map<std::string, int, std::less<>> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = Item("states", i, list[i]);
            Members(list[i], kStateKeys, where);
            if (!list[i].contains("name") || !list[i].at("name").is_string()) {
                Fail(where, "a state needs \"name\"");
            }
            auto name = list[i].at("name").get<std::string>();
            if (name.empty()) {
                Fail(where, "a state's name must not be empty");
            }
            if (!names.emplace(name, static_cast<int>(i)).second) {
                Fail(where, "a second state named " + Quote(name));
            }
        }
        // Transition resolves its targets through this pointer. It refers to a local map, so it is
        // set before the states are built and cleared before the map goes away.
        names_ = &names;
        // Named clips come before the states because State looks them up in clips_. States naming
        // the same clip share one object.
        if (doc.contains("clips")) {
            const Json& clips = doc.at("clips");
            if (!clips.is_object()) {
                Fail("clips", "expected an object of named clips");
            }
            for (const auto& [name, clip] : clips.items()) {
                clips_[name] = Clip(clip, "clips " + Quote(name));
            }
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            states.push_back(State(list[i], Item("states", i, list[i])));
        }
        // Without "defaultState" the first state in the list is the default.
        defaultState = 0;
        if (doc.contains("defaultState")) {
            auto name = Get<std::string>(doc, "defaultState", "", "");
            auto it = names.find(name);
            if (it == names.end()) {
                Fail("\"defaultState\"", "unknown state " + Quote(name));
            }
            defaultState = it->second;
        }
        names_ = nullptr;
    }

  private:
    // Reads "name" unchecked and does not test for unknown members, since the first pass in Run
    // has done both for this element.
    AnimatorState State(const Json& j, const std::string& where) {
        AnimatorState state;
        state.name = j.at("name").get<std::string>();
        state.speed = Number(j, "speed", 1, where);
        if (state.speed < 0) {
            Fail(Join(where, "\"speed\""), "must not be below 0");
        }
        // A text names a shared clip, null counts as no clip, and anything else is compiled as an
        // inline clip belonging to this state alone; Clip then refuses what is not an object.
        if (j.contains("clip")) {
            const Json& clip = j.at("clip");
            if (clip.is_string()) {
                auto it = clips_.find(clip.get<std::string>());
                if (it == clips_.end()) {
                    Fail(Join(where, "\"clip\""), "unknown clip " + Quote(clip.get<std::string>()));
                }
                state.clip = it->second;
            } else if (!clip.is_null()) {
                state.clip = Clip(clip, Join(where, "clip"));
            }
        }
        if (j.contains("transitions")) {
            const Json& list = j.at("transitions");
            if (!list.is_array()) {
                Fail(Join(where, "\"transitions\""), "expected an array");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                state.transitions.push_back(
                    Transition(list[i], Join(where, "transitions[" + std::to_string(i) + "]")));
            }
        }
        if (j.contains("behaviours")) {
            const Json& list = j.at("behaviours");
            if (!list.is_array()) {
                Fail(Join(where, "\"behaviours\""), "expected an array");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                state.behaviours.push_back(
                    Behaviour(list[i], Join(where, "behaviours[" + std::to_string(i) + "]")));
            }
        }
        return state;
    }

    // Stores the target as an index, so play needs no name lookup. A state may lead to itself. The
    // exit time may be 0 or lie above 1; left out, it is 1.
    StateTransition Transition(const Json& j, const std::string& where) const {
        Members(j, kTransitionKeys, where);
        if (!j.contains("to") || !j.at("to").is_string()) {
            Fail(where, "a transition needs \"to\", the name of a state");
        }
        auto to = j.at("to").get<std::string>();
        auto it = names_->find(to);
        if (it == names_->end()) {
            Fail(where, "unknown state " + Quote(to));
        }
        StateTransition t;
        t.to = it->second;
        t.exitTime = Number(j, "exitTime", 1, where);
        if (t.exitTime < 0) {
            Fail(Join(where, "\"exitTime\""), "must not be below 0");
        }
        return t;
    }

    BehaviourEntry Behaviour(const Json& j, const std::string& where) const {
        if (!j.is_object() || !j.contains("type") || !j.at("type").is_string()) {
            Fail(where, "a behaviour needs \"type\"");
        }
        auto typeName = j.at("type").get<std::string>();
        std::string here = where + " " + Quote(typeName);
        BehaviourEntry entry;
        // This points into the registry, and Create follows it later, so the registry has to
        // outlive the controller.
        entry.type = env_.behaviours.Find(typeName);
        if (!entry.type) {
            Fail(here, "unknown behaviour " + Quote(typeName));
        }
        // The first function would look up a scene object by path. A controller is shared between
        // animators and belongs to no scene object, so such a reference is refused.
        FieldContext ctx{
            [](std::string_view path) -> int {
                throw ContentError("a state behaviour cannot refer to the object " + Quote(path));
            },
            env_.loadAsset};
        for (const auto& [key, value] : j.items()) {
            // These two names are reserved here, so a behaviour field called "type" or "comment"
            // could not be set from content.
            if (key == "type" || key == "comment") {
                continue;
            }
            const BehaviourFieldTable::Field* field = entry.type->fields.Find(key);
            if (!field) {
                Fail(here, "unknown field " + Quote(key) + " of " + typeName);
            }
            try {
                // The value is parsed once, now; the setter it yields is run again for each new
                // behaviour instance.
                entry.fields.push_back(field->compile(value, ctx));
            } catch (const std::exception& e) {
                Fail(Join(here, Quote(key)), e.what());
            }
        }
        return entry;
    }

    std::shared_ptr<const AnimationClip> Clip(const Json& j, const std::string& where) const {
        Members(j, kClipKeys, where);
        auto clip = std::make_shared<AnimationClip>();
        clip->loop = Get<bool>(j, "loop", false, where);
        // The tracks raise this to the latest time they reach. It becomes the length when none is
        // given: a track ending at 0.5 s and one at 1.2 s make a 1.2 s clip.
        float end = 0;
        if (j.contains("tracks")) {
            const Json& list = j.at("tracks");
            if (!list.is_array()) {
                Fail(Join(where, "\"tracks\""), "expected an array");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                clip->tracks.push_back(
                    Track(list[i], Join(where, "tracks[" + std::to_string(i) + "]"), end));
            }
        }
        clip->length = Number(j, "length", end, where);
        // Also catches a clip whose only keys are at time 0. ClipTime divides by the length, so 0
        // must not get through.
        if (clip->length <= 0) {
            Fail(where, j.contains("length") ? "\"length\" must be above 0"
                                             : "the clip's keys span no time; give \"length\"");
        }
        return clip;
    }

    AnimationTrack Track(const Json& j, const std::string& where, float& end) const {
        Members(j, kTrackKeys, where);
        AnimationTrack track;
        track.path = Get<std::string>(j, "path", "", where);
        auto property = Get<std::string>(j, "property", "", where);
        static const std::map<std::string, AnimatedProperty, std::less<>> kProperties = {
            {"sprite", AnimatedProperty::Sprite},
            {"position", AnimatedProperty::Position},
            {"scale", AnimatedProperty::Scale},
            {"rotation", AnimatedProperty::Rotation}};
        auto it = kProperties.find(property);
        if (it == kProperties.end()) {
            Fail(where,
                 "\"property\" must be one of \"sprite\", \"position\", \"scale\", "
                 "\"rotation\"");
        }
        // Has to be set before VectorKeys runs, which passes it to Value to choose how a key is
        // read.
        track.property = it->second;
        if (track.property == AnimatedProperty::Sprite) {
            SpriteKeys(j, where, track, end);
        } else {
            // kTrackKeys admits these for both kinds of track, so without this test they would be
            // silently ignored here.
            if (j.contains("frames") || j.contains("frameRate")) {
                Fail(where, "\"frames\" and \"frameRate\" are for sprite tracks");
            }
            VectorKeys(j, where, track, end);
        }
        return track;
    }

    std::shared_ptr<Sprite> LoadSprite(const Json& j, const std::string& where) const {
        if (!j.is_string()) {
            Fail(where, "expected a sprite's resource path");
        }
        try {
            // Sprites are loaded while compiling, so one that cannot be loaded stops the whole
            // controller instead of failing during play.
            return env_.sprite(j.get<std::string>());
        } catch (const std::exception& e) {
            Fail(where, e.what());
        }
    }

    void SpriteKeys(const Json& j, const std::string& where, AnimationTrack& track,
                    float& end) const {
        // Equal means both are there or neither is; exactly one is required.
        if (j.contains("frames") == j.contains("keys")) {
            Fail(where, "a sprite track needs either \"frames\" with \"frameRate\" or \"keys\"");
        }
        if (j.contains("frames")) {
            const Json& frames = j.at("frames");
            float rate = Number(j, "frameRate", 0, where);
            if (!frames.is_array() || frames.empty()) {
                Fail(Join(where, "\"frames\""), "expected a non-empty array of sprite paths");
            }
            // A missing "frameRate" reads as 0 and ends here too, before the divisions below.
            if (rate <= 0) {
                Fail(where, "\"frames\" needs a \"frameRate\" above 0 (frames per second)");
            }
            for (std::size_t i = 0; i < frames.size(); ++i) {
                track.sprites.push_back(
                    {static_cast<float>(i) / rate,
                     LoadSprite(frames[i], Join(where, "frames[" + std::to_string(i) + "]"))});
            }
            // Counts the last frame's own duration: 4 frames at 8 per second start at 0, 0.125,
            // 0.25 and 0.375 s and end at 0.5 s.
            end = std::max(end, static_cast<float>(frames.size()) / rate);
            return;
        }
        if (j.contains("frameRate")) {
            Fail(where, "\"frameRate\" goes with \"frames\"; keys carry their own times");
        }
        const Json& keys = KeyList(j, where);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string here = Join(where, "keys[" + std::to_string(i) + "]");
            Members(keys[i], {"time", "sprite"}, here);
            if (!keys[i].contains("sprite")) {
                Fail(here, "a sprite key needs \"sprite\"");
            }
            float time =
                KeyTime(keys[i], here, track.sprites.empty() ? 0 : track.sprites.back().time);
            track.sprites.push_back(
                {time, LoadSprite(keys[i].at("sprite"), Join(here, "\"sprite\""))});
            // Unlike frames, a last key adds no time of its own. In a looping clip it needs a
            // longer "length" to stay visible.
            end = std::max(end, time);
        }
    }

    void VectorKeys(const Json& j, const std::string& where, AnimationTrack& track,
                    float& end) const {
        const Json& keys = KeyList(j, where);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string here = Join(where, "keys[" + std::to_string(i) + "]");
            Members(keys[i], {"time", "value"}, here);
            if (!keys[i].contains("value")) {
                Fail(here, "a key needs \"value\"");
            }
            float time = KeyTime(keys[i], here, track.keys.empty() ? 0 : track.keys.back().time);
            track.keys.push_back(
                {time, Value(track.property, keys[i].at("value"), Join(here, "\"value\""))});
            end = std::max(end, time);
        }
    }

    // The list is returned by reference into `j`. Refusing an empty one is what lets SpriteAt and
    // ValueAt use the first and last key freely.
    const Json& KeyList(const Json& j, const std::string& where) const {
        if (!j.contains("keys") || !j.at("keys").is_array() || j.at("keys").empty()) {
            Fail(where, "\"keys\" must be a non-empty array");
        }
        return j.at("keys");
    }

    float KeyTime(const Json& key, const std::string& where, float previous) const {
        if (!key.contains("time")) {
            Fail(where, "a key needs \"time\" (seconds)");
        }
        float time = Number(key, "time", 0, where);
        // `previous` is 0 for the first key, which rules out negative times. Equal times are
        // allowed and make a jump: from that time on the later key counts.
        if (time < previous) {
            Fail(where, "keys must be in order of time, from 0");
        }
        return time;
    }

    Vec3 Value(AnimatedProperty property, const Json& v, const std::string& where) const {
        if (property == AnimatedProperty::Rotation) {
            if (!v.is_number()) {
                Fail(where, "expected degrees");
            }
            // Degrees travel in x; the other two parts are unused.
            return {v.get<float>(), 0, 0};
        }
        try {
            if (property == AnimatedProperty::Position) {
                return v.get<Vec3>();
            }
            // One number scales x and y alike and leaves z at 1: 2 becomes (2, 2, 1).
            if (v.is_number()) {
                return {v.get<float>(), v.get<float>(), 1};
            }
            Vec3 s = v.get<Vec3>();
            // An array without a third number gets z 1, so [2, 3] becomes (2, 3, 1) and does not
            // flatten z.
            return {s.x, s.y, v.is_array() && v.size() < 3 ? 1.0F : s.z};
        } catch (const std::exception& e) {
            Fail(where, e.what());
        }
    }

    // Both are references, so the file name and the environment must outlive the compiler.
    const std::string& file_;
    const ControllerEnv& env_;
    const std::map<std::string, int, std::less<>>* names_ = nullptr;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

}  // namespace

// Needs a track with sprites. The result refers into the track, and with several keys at one time
// the last of them wins.
const std::shared_ptr<Sprite>& AnimationTrack::SpriteAt(float time) const {
    // The last key at or before `time`; the first before any. The slack makes a frame due at
    // 0.1 s show after five 0.02 s frames, whose float sum falls a hair short.
    constexpr float kSlack = 1e-5F;
    auto it = std::upper_bound(sprites.begin(), sprites.end(), time + kSlack,
                               [](float t, const SpriteKey& k) { return t < k.time; });
    return it == sprites.begin() ? sprites.front().sprite : std::prev(it)->sprite;
}

// Needs a track with vector keys. Rotation is blended as a plain number: halfway from 350 to 10
// degrees is 180, not 0.
Vec3 AnimationTrack::ValueAt(float time) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const VectorKey& k) { return t < k.time; });
    if (next == keys.begin()) {
        return keys.front().value;
    }
    if (next == keys.end()) {
        return keys.back().value;
    }
    const VectorKey& a = *std::prev(next);
    const VectorKey& b = *next;
    // The search gives a.time <= time < b.time, so the divisor is above 0 even where keys share a
    // time. With keys at 1 s and 3 s, time 1.5 gives 0.25.
    float f = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

// For a 1 s clip, 2.5 s played gives 0.5 when looping and 1 otherwise. The remainder is taken in
// double, before narrowing, so long play times keep their fractions.
float AnimationClip::ClipTime(double seconds) const {
    if (loop) {
        return static_cast<float>(std::fmod(seconds, static_cast<double>(length)));
    }
    return std::min(static_cast<float>(seconds), length);
}

// Setters run after construction, so fields the content leaves out keep the type's own defaults.
std::unique_ptr<StateMachineBehaviour> BehaviourEntry::Create() const {
    auto behaviour = type->create();
    for (const auto& set : fields) {
        set(*behaviour);
    }
    return behaviour;
}

std::shared_ptr<AnimatorController> AnimatorController::Compile(const Json& doc,
                                                                const std::string& file,
                                                                const ControllerEnv& env) {
    auto controller = std::make_shared<AnimatorController>();
    Compiler compiler(file, env);
    compiler.Run(doc, controller->states_, controller->defaultState_);
    return controller;
}

// Names are unique, so the first match is the only one. Check for -1 before passing the result to
// state(), which does no range check.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
