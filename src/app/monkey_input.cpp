/*
 * Plans player-like actions in small batches and hands them out one JSON step at a time. Next
 * serves the front of the planned_ queue and calls Plan only when that queue has run dry, so a
 * whole batch is built from the controls and objects present at one moment. The random choices
 * draw from the single generator random_, so adding, removing or reordering a draw changes every
 * later step of a seed. The steps use the vocabulary that ScriptRunner reads.
 */
#include "app/monkey_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "gameplay/broken_floor.h"
#include "gameplay/floor_button.h"
#include "gameplay/frog.h"
#include "gameplay/stump.h"
#include "gameplay/water_pool.h"

namespace app {

namespace {

// The exit dialog's confirm ends the program: now and then, not whenever it shows.
constexpr const char* kQuitControl = "ConfirmBtn";
constexpr double kQuitWeight = 0.05;

// Pixels rounded to a tenth, so that the written script reads well and replays the same.
float Round(float v) {
    return std::round(v * 10) / 10;
}

// Appends to `places` without clearing it, so that calls for several piece types build one pool to
// choose from.
template <class Piece>
void AddPlaces(engine::World& world, std::vector<engine::Vec3>& places) {
    for (const Piece* piece : world.FindObjectsOfType<Piece>()) {
        places.push_back(piece->transform().position());
    }
}

}  // namespace

MonkeyInput::MonkeyInput(engine::Engine& engine, std::uint64_t seed, ScriptRunner::Hooks hooks)
    : engine_(engine), hooks_(std::move(hooks)), random_(seed ^ 0x6d6f6e6b6579ULL) {}

double MonkeyInput::Uniform(double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(random_);
}

bool MonkeyInput::Chance(double p) {
    return Uniform(0, 1) < p;
}

engine::Vec2 MonkeyInput::AnyPoint() {
    const engine::Screen& screen = engine_.screen();
    // Braces evaluate their elements from left to right, so x is drawn before y on any compiler;
    // as arguments of an ordinary call the order would be open and a seed could give other points.
    return {static_cast<float>(Uniform(0, screen.width - 1)),
            static_cast<float>(Uniform(0, screen.height - 1))};
}

engine::Json MonkeyInput::Screen(engine::Vec2 at) const {
    return engine::Json{{"screen", {Round(at.x), Round(at.y)}}};
}

engine::Json MonkeyInput::Next() {
    // Each path through Plan queues at least one wait, so one pass is enough to end this loop.
    while (planned_.empty()) {
        Plan();
    }
    engine::Json step = std::move(planned_.front());
    planned_.pop_front();
    return step;
}

void MonkeyInput::Plan() {
    std::vector<TappableControl> controls = TappableControls(engine_);
    double roll = Uniform(0, 1);
    // The thresholds are cumulative: 45% tap a control, 10% tap anywhere, 22% drag, 6% press back,
    // 7% wait long and 10% burst. With no controls the first range falls through to the next
    // branch, which makes a tap anywhere 55%.
    if (roll < 0.45 && !controls.empty()) {
        TapControl(controls);
    } else if (roll < 0.55) {
        TapAnywhere();
    } else if (roll < 0.77) {
        Drag();
    } else if (roll < 0.83) {
        planned_.push_back({{"back", true}});
    } else if (roll < 0.90) {
        Wait(2, 8);
        // This branch is a pause already, so it skips the short wait that follows the other
        // actions.
        return;
    } else {
        Burst(controls);
    }
    Wait(0.05, Chance(0.2) ? 2.0 : 0.6);
}

void MonkeyInput::Tap(engine::Vec2 at, const TappableControl* control) {
    engine::Json down{{"pointer", "down"}, {"screen", {Round(at.x), Round(at.y)}}};
    if (control) {
        // ScriptRunner does not read this key; it tells a reader of the script what the tap was
        // meant for.
        down["control"] = Describe(*control);
    }
    planned_.push_back(std::move(down));
    planned_.push_back({{"pointer", "up"}, {"screen", {Round(at.x), Round(at.y)}}});
}

void MonkeyInput::TapControl(const std::vector<TappableControl>& controls) {
    std::vector<double> weights;
    for (const auto& c : controls) {
        // Weights are relative: beside nine other controls the quit control is picked 0.05 times
        // in 9.05, about 0.6%. When it is the only one, it is picked for certain.
        weights.push_back(c.name == kQuitControl ? kQuitWeight : 1.0);
    }
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    const TappableControl& control = controls[pick(random_)];
    engine::Vec2 at = control.center;
    if (Chance(0.3)) {  // anywhere on it, not only its centre
        const engine::RectF& r = control.rect;
        // Staying between 10% and 90% of each side keeps the point off the edges: on a control 200
        // wide at x = 50, x falls between 70 and 230.
        at = {r.x + static_cast<float>(Uniform(0.1, 0.9)) * r.w,
              r.y + static_cast<float>(Uniform(0.1, 0.9)) * r.h};
    }
    Tap(at, &control);
}

void MonkeyInput::TapAnywhere() {
    Tap(AnyPoint(), nullptr);
}

// Gives nothing without a projection hook, without pieces to choose from, or when the hook has no
// answer; Drag then goes in a random direction instead.
std::optional<engine::Vec2> MonkeyInput::PiecePoint() {
    if (!hooks_.worldToScreen) {
        return std::nullopt;
    }
    engine::World& world = engine_.world();
    std::vector<engine::Vec3> places;
    // The pond is where every level ends: half of the aimed drags go there.
    AddPlaces<WaterPool>(world, places);
    if (places.empty() || Chance(0.5)) {
        places.clear();
        AddPlaces<Stump>(world, places);
        AddPlaces<FloorButton>(world, places);
        AddPlaces<BrokenFloor>(world, places);
    }
    if (places.empty()) {
        return std::nullopt;
    }
    std::uniform_int_distribution<std::size_t> pick(0, places.size() - 1);
    return hooks_.worldToScreen(places[pick(random_)]);
}

void MonkeyInput::Drag() {
    engine::Vec2 from = AnyPoint();
    std::vector<Frog*> frogs = engine_.world().FindObjectsOfType<Frog>();
    bool fromFrog = false;
    // When there is no frog, no projection or the chance fails, the drag keeps its random starting
    // point.
    if (!frogs.empty() && hooks_.worldToScreen && Chance(0.75)) {
        std::uniform_int_distribution<std::size_t> pick(0, frogs.size() - 1);
        if (auto p = hooks_.worldToScreen(frogs[pick(random_)]->transform().position())) {
            from = *p;
            fromFrog = true;
        }
    }
    const engine::Screen& screen = engine_.screen();
    auto onScreen = [&screen](engine::Vec2 p) {
        return engine::Vec2{std::clamp(p.x, 0.0F, static_cast<float>(screen.width - 1)),
                            std::clamp(p.y, 0.0F, static_cast<float>(screen.height - 1))};
    };
    double seconds = std::round(Uniform(0.05, 1.5) * 100) / 100;
    double hold = Chance(0.4) ? std::round(Uniform(0.1, 3) * 100) / 100 : 0.0;
    std::optional<engine::Vec2> aim = fromFrog && Chance(0.6) ? PiecePoint() : std::nullopt;
    engine::Vec2 to;
    if (aim) {
        // A frog hops after a held pointer: held long enough, it gets there now and then, so
        // that levels are won and the next ones are played too.
        to = onScreen(*aim);
        hold = std::round(Uniform(0.5, 3) * 100) / 100;
    } else {
        double angle = Uniform(0, 2 * M_PI);
        double length = Chance(0.5) ? Uniform(10, 200) : Uniform(200, 900);
        // The clamp can shorten the drag: from x = 50, a length of 200 straight to the left ends
        // at 0.
        to = onScreen({from.x + static_cast<float>(length * std::cos(angle)),
                       from.y + static_cast<float>(length * std::sin(angle))});
    }
    planned_.push_back(
        {{"drag",
          {{"from", Screen(from)}, {"to", Screen(to)}, {"seconds", seconds}, {"hold", hold}}}});
}

void MonkeyInput::Burst(const std::vector<TappableControl>& controls) {
    // The cast drops the fraction, so a burst has 3 to 12 taps.
    int taps = static_cast<int>(Uniform(3, 13));
    for (int i = 0; i < taps; ++i) {
        if (!controls.empty() && Chance(0.6)) {
            TapControl(controls);
        } else {
            TapAnywhere();
        }
        if (Chance(0.5)) {
            Wait(0.01, 0.1);
        }
    }
}

void MonkeyInput::Wait(double from, double to) {
    planned_.push_back({{"wait", std::round(Uniform(from, to) * 100) / 100}});
}

}  // namespace app
