#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/fields_fwd.h"

namespace app {

// Runs an input script: one JSON object a line, each step starting when the previous one
// ends. Times are seconds of unscaled time, so that a game frozen at time scale 0 (as while a
// rewarded ad is awaited) cannot hold a script for ever; with a fixed frame time each frame
// counts exactly that much. A wait gives up after its "timeout" (30 s unless given), which
// ends the run with exit code 3 and an error line naming the step.
//
//   {"wait": 1.5}                      {"waitScene": "Level1", "timeout": 20}
//   {"waitObject": "AcceptBtn"}        {"click": "AcceptBtn"}
//   {"back": true}                     {"pointer": "down", "world": [0.5, -1]}  (or "screen")
//   {"drag": {"from": [-3, 0], "to": [2, 1], "seconds": 0.6, "hold": 1}}
//   {"screenshot": "shot.png"}         {"quit": 0}
//
// A drag's "hold" keeps the pointer down at its end that long before it is lifted. A
// "waitObject" naming a control (a button, a toggle, ...) waits until the control takes input:
// interactable, nothing over it, and still since the last frame, so that a click after it lands.
class ScriptRunner {
  public:
    static constexpr int kTimeoutExit = 3;
    static constexpr double kDefaultTimeout = 30;
    // Far beyond any script written by hand or recorded; a file larger is not a script.
    static constexpr std::size_t kMaxScriptBytes = 4 << 20;

    struct Hooks {
        // Where a tap on this interface control lands, in game-view pixels; nothing when the
        // object is not a control that can be tapped.
        std::function<std::optional<engine::Vec2>(engine::GameObject&)> controlCenter;
        // Whether the object is a control that a tap can use (a button, a toggle, ...).
        std::function<bool(engine::GameObject&)> isControl;
        // Whether that control would take a tap now: interactable, and what lies on top at its
        // centre is the control.
        std::function<bool(engine::GameObject&)> takesInput;
        // World to game-view pixels through the main camera; nothing without a camera.
        std::function<std::optional<engine::Vec2>(engine::Vec3)> worldToScreen;
        // Writes the current frame as a PNG once it is drawn; false when it cannot.
        std::function<bool(const std::filesystem::path&)> screenshot;
    };

    // The step to run once the script has run out, or nothing to end it.
    using More = std::function<std::optional<engine::Json>()>;

    // Reads and checks the script; throws std::runtime_error naming the file and line.
    ScriptRunner(engine::Engine& engine, const std::filesystem::path& file, Hooks hooks);
    // Runs the steps that `more` hands out, one after another; `name` stands for the file in
    // error lines. A step that is not one is an error line and ends the run like a timeout.
    ScriptRunner(engine::Engine& engine, std::string name, Hooks hooks, More more);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool finished() const { return next_ >= steps_.size() && !active_; }
    // The step running now and for how many seconds of unscaled time it has run.
    const engine::Json* current() const { return active_ ? &steps_[next_].json : nullptr; }
    double currentElapsed() const;
    // Whether a step failed (and so ended the run).
    bool failed() const { return failed_; }

    // The kind of a step ("wait", "click", ...), empty when it is none.
    static std::string KindOf(const engine::Json& step);

  private:
    struct Step {
        int line;
        engine::Json json;
    };
    void Frame();
    // Runs the current step for this frame; true when it is done.
    bool Run(const Step& step);
    void Fail(const Step& step, const std::string& why);
    std::optional<engine::Vec2> Point(const engine::Json& where, const Step& step);
    void Push(engine::InputEventKind kind, engine::Vec2 at, bool touch = false);
    // Whether a waited-for object is ready: found, and taking input when it is a control.
    bool Ready(engine::GameObject& object);

    // Takes the next step from `more_`; false when there is none.
    bool Fetch();

    engine::Engine& engine_;
    std::string file_;
    Hooks hooks_;
    More more_;
    bool failed_ = false;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool active_ = false;
    double stepStart_ = 0;
    int stepFrame_ = 0;
    int hook_ = 0;
    std::optional<engine::Vec2> restingAt_;  // where the waited-for control was last frame
};

}  // namespace app
