/*
 * Plays input steps, one JSON object each, by pushing events into the engine's input queue. The
 * steps come either from a file checked in full beforehand or one by one from a callback. A hook
 * in the input phase calls Frame, which calls Run on the current step once a frame until it
 * reports done, then goes on to the next within the same frame. Any failure goes through Fail,
 * which empties the remaining work and asks the engine to quit.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace app {

namespace {

// The order decides when a step holds several of these keys: one with both "wait" and "quit" is a
// wait. A new kind needs an entry here as well as a branch in Run, or its steps are refused as
// unknown.
const char* const kKinds[] = {"wait",    "waitScene", "waitObject", "click", "back",
                              "pointer", "drag",      "screenshot", "quit"};

// Throws on any other shape; Point catches it and fails the step with this text.
engine::Vec2 ReadPair(const engine::Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        throw std::runtime_error("expected [x, y]");
    }
    return {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace

std::string ScriptRunner::KindOf(const engine::Json& step) {
    if (!step.is_object()) {
        return "";
    }
    for (const char* kind : kKinds) {
        if (step.contains(kind)) {
            return kind;
        }
    }
    return "";
}

ScriptRunner::ScriptRunner(engine::Engine& engine, std::string name, Hooks hooks, More more)
    : engine_(engine), file_(std::move(name)), hooks_(std::move(hooks)), more_(std::move(more)) {
    // The hook holds `this`, so the runner must stay at its address until the destructor removes
    // the hook.
    hook_ = engine_.AddHook(engine::Phase::Input, [this] { Frame(); });
}

ScriptRunner::ScriptRunner(engine::Engine& engine, const std::filesystem::path& file, Hooks hooks)
    : engine_(engine), file_(file.string()), hooks_(std::move(hooks)) {
    engine::FileRead read = engine::ReadRegularFile(file, kMaxScriptBytes);
    if (!read.read()) {
        throw std::runtime_error(
            "cannot read the script " + file_ +
            (read.absent() ? ": there is no such file" : " (" + read.error + ")"));
    }
    std::istringstream in(std::move(read.text));
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        // Blank lines are counted although they are skipped, so that messages give the line an
        // editor shows.
        ++line;
        if (std::all_of(text.begin(), text.end(),
                        [](unsigned char c) { return std::isspace(c); })) {
            continue;
        }
        engine::Json step;
        try {
            step = engine::Json::parse(text);
        } catch (const engine::Json::parse_error& e) {
            throw std::runtime_error(file_ + ":" + std::to_string(line) +
                                     ": not JSON: " + e.what());
        }
        if (KindOf(step).empty()) {
            throw std::runtime_error(file_ + ":" + std::to_string(line) + ": not a step: " + text);
        }
        steps_.push_back({line, std::move(step)});
    }
    // Added last: a constructor that throws runs no destructor, so a hook added before the checks
    // would stay behind with a dangling `this`.
    hook_ = engine_.AddHook(engine::Phase::Input, [this] { Frame(); });
}

ScriptRunner::~ScriptRunner() {
    engine_.RemoveHook(hook_);
}

double ScriptRunner::currentElapsed() const {
    return active_ ? engine_.time().unscaledTime() - stepStart_ : 0;
}

// Asked again in the next frame when the callback has no step for now, since more_ is kept.
// Fetched steps are numbered on from the last one, starting at 1, so that messages can point at
// them.
bool ScriptRunner::Fetch() {
    if (!more_) {
        return false;
    }
    std::optional<engine::Json> step = more_();
    if (!step) {
        return false;
    }
    int line = steps_.empty() ? 1 : steps_.back().line + 1;
    // Stored before it is checked, because Fail prints the step it is given.
    steps_.push_back({line, std::move(*step)});
    if (KindOf(steps_.back().json).empty()) {
        Fail(steps_.back(), "not a step");
        return false;
    }
    return true;
}

void ScriptRunner::Fail(const Step& step, const std::string& why) {
    engine::Debug::LogError("script " + file_ + ":" + std::to_string(step.line) + ": " +
                            step.json.dump() + ": " + why);
    // With next_ at the end and more_ cleared below, Frame can find no further step, even if it is
    // called again before the engine stops.
    next_ = steps_.size();
    active_ = false;
    failed_ = true;
    more_ = nullptr;
    engine_.Quit(kTimeoutExit);
}

void ScriptRunner::Push(engine::InputEventKind kind, engine::Vec2 at, bool touch) {
    engine::InputEvent e = engine::InputEvent::Pointer(kind, at);
    e.touch = touch;
    engine_.input().Push(e);
}

// Reads {"screen": [x, y]} as pixels, and {"world": [x, y]} or a bare [x, y] as a world point at z
// = 0. On failure it has already called Fail, so callers only need to return.
std::optional<engine::Vec2> ScriptRunner::Point(const engine::Json& where, const Step& step) {
    try {
        if (where.contains("screen")) {
            return ReadPair(where.at("screen"));
        }
        engine::Vec2 world = ReadPair(where.contains("world") ? where.at("world") : where);
        if (hooks_.worldToScreen) {
            if (auto p = hooks_.worldToScreen({world.x, world.y, 0})) {
                return p;
            }
        }
        Fail(step, "no camera to place a world point");
    } catch (const std::exception& e) {
        Fail(step, e.what());
    }
    return std::nullopt;
}

// An object that is no control is ready as soon as it is found. A control needs two looks in a row
// with its centre at rest: centres at x = 100, 108 and 108.2 make it ready at the third look, if
// it also takes input.
bool ScriptRunner::Ready(engine::GameObject& object) {
    if (!hooks_.isControl || !hooks_.isControl(object) || !hooks_.controlCenter) {
        return true;
    }
    // A control that moves (a panel still growing in) would lose a tap whose release lands
    // off it.
    constexpr float kStillPixels = 0.5F;
    std::optional<engine::Vec2> at = hooks_.controlCenter(object);
    // Stores this look's centre and yields the previous one, so each call compares with the call
    // before it.
    std::optional<engine::Vec2> before = std::exchange(restingAt_, at);
    return at && before && engine::Vec2::Distance(*at, *before) <= kStillPixels &&
           (!hooks_.takesInput || hooks_.takesInput(object));
}

void ScriptRunner::Frame() {
    // Steps that finish at once run back to back in one frame; the loop ends at the first that
    // needs more time, when none is left, or once quitting has been requested.
    while (!engine_.quitRequested()) {
        if (!active_) {
            if (next_ >= steps_.size() && !Fetch()) {
                return;
            }
            active_ = true;
            stepStart_ = engine_.time().unscaledTime();
            stepFrame_ = 0;
        }
        const Step& step = steps_[next_];
        bool done = Run(step);
        ++stepFrame_;
        // Checked before `done`, because Run may return true after a failure, and Fail has already
        // moved next_ to the end.
        if (!active_) {
            return;  // failed
        }
        if (!done) {
            return;
        }
        active_ = false;
        ++next_;
    }
}

bool ScriptRunner::Run(const Step& step) {
    const engine::Json& j = step.json;
    const std::string kind = KindOf(j);
    const double elapsed = engine_.time().unscaledTime() - stepStart_;
    auto timedOut = [&] {
        double limit = j.value("timeout", kDefaultTimeout);
        if (elapsed + 1e-9 >= limit) {
            Fail(step, "timed out after " + std::to_string(limit) + " s");
            return true;
        }
        return false;
    };
    try {
        if (kind == "wait") {
            // The small slack absorbs rounding in summed frame times: 0.1 added ten times gives
            // slightly less than 1 and still ends a wait of 1.
            return elapsed + 1e-9 >= j.at("wait").get<double>();
        }
        if (kind == "waitScene") {
            // The condition is tested before the limit, so a scene that becomes active in the very
            // frame of the timeout still passes.
            if (engine_.scenes().IsActive(j.at("waitScene").get<std::string>())) {
                return true;
            }
            timedOut();
            return false;
        }
        if (kind == "waitObject") {
            if (stepFrame_ == 0) {
                // Forgets the centre left by an earlier waitObject step, which could otherwise
                // make a control seem at rest at first sight.
                restingAt_.reset();
            }
            engine::GameObject* found = engine_.world().Find(j.at("waitObject").get<std::string>());
            if (found && Ready(*found)) {
                return true;
            }
            timedOut();
            return false;
        }
        if (kind == "click") {
            // Down in one frame, up in the next (the input queue holds the release back), as
            // a finger would; the step ends once the frame of the release has run, so that
            // the next step finds what the click brought up.
            if (stepFrame_ == 0) {
                auto name = j.at("click").get<std::string>();
                engine::GameObject* target = engine_.world().Find(name);
                std::optional<engine::Vec2> at;
                if (target && hooks_.controlCenter) {
                    at = hooks_.controlCenter(*target);
                }
                // A click does not wait for its target; a script that expects one to appear needs
                // a waitObject step first.
                if (!at) {
                    Fail(step, target ? "\"" + name + "\" is not a control that can be tapped"
                                      : "no active object \"" + name + "\"");
                    return false;
                }
                Push(engine::InputEventKind::PointerMove, *at);
                Push(engine::InputEventKind::PointerDown, *at);
                Push(engine::InputEventKind::PointerUp, *at);
            }
            return stepFrame_ >= 2;
        }
        if (kind == "back") {
            engine_.input().Push(engine::InputEvent::Key(engine::InputEventKind::BackKey));
            return true;
        }
        if (kind == "pointer") {
            auto what = j.at("pointer").get<std::string>();
            auto at = Point(j, step);
            if (!at) {
                return false;
            }
            bool touch = j.value("touch", false);
            if (what == "down") {
                // The move goes first so that the pointer is already at the place when the press
                // arrives.
                Push(engine::InputEventKind::PointerMove, *at, touch);
                Push(engine::InputEventKind::PointerDown, *at, touch);
            } else if (what == "move") {
                Push(engine::InputEventKind::PointerMove, *at, touch);
            } else if (what == "up") {
                Push(engine::InputEventKind::PointerUp, *at, touch);
            } else {
                Fail(step, "\"pointer\" is down, move or up");
            }
            return true;
        }
        if (kind == "drag") {
            const engine::Json& d = j.at("drag");
            // Worked out anew each frame, so world points follow a camera that moves during the
            // drag.
            auto from = Point(d.at("from"), step);
            auto to = from ? Point(d.at("to"), step) : std::nullopt;
            if (!from || !to) {
                return false;
            }
            double seconds = std::max(0.0, d.value("seconds", 0.5));
            if (stepFrame_ == 0) {
                Push(engine::InputEventKind::PointerMove, *from);
                Push(engine::InputEventKind::PointerDown, *from);
                return false;
            }
            // A drag of 0 seconds skips the division and arrives at once. With 0.5 seconds, 0.2
            // elapsed gives t = 0.4, so a drag from x = 100 to 200 stands at 140.
            double t = seconds > 0 ? std::min(1.0, elapsed / seconds) : 1.0;
            auto f = static_cast<float>(t);
            Push(engine::InputEventKind::PointerMove, *from + (*to - *from) * f);
            // The release waits until the pointer has fully arrived and the hold is over: 0.5
            // seconds with a hold of 1 releases at 1.5. Until then each frame repeats the move to
            // the end point.
            if (t >= 1.0 && elapsed + 1e-9 >= seconds + std::max(0.0, d.value("hold", 0.0))) {
                Push(engine::InputEventKind::PointerUp, *to);
                return true;
            }
            return false;
        }
        if (kind == "screenshot") {
            if (!hooks_.screenshot || !hooks_.screenshot(j.at("screenshot").get<std::string>())) {
                Fail(step, "cannot take a screenshot");
            }
            return true;
        }
        if (kind == "quit") {
            // Frame's loop sees the request and starts no later step.
            engine_.Quit(j.at("quit").get<int>());
            return true;
        }
    } catch (const std::exception& e) {
        Fail(step, e.what());
    }
    return false;
}

}  // namespace app
