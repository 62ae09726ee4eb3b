#include "app/monkey.h"

#include "app/monkey_controls.h"
#include "app/script_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "data/player_data_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "frame/scenes_mgr.h"

namespace app {

namespace {

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// How long a step may take before it counts as one that does not end.
double Allowed(const engine::Json& step) {
    double own = 0;
    if (step.contains("wait") && step.at("wait").is_number()) {
        own = step.at("wait").get<double>();
    } else if (step.contains("drag") && step.at("drag").is_object()) {
        own = step.at("drag").value("seconds", 0.5) + step.at("drag").value("hold", 0.0);
    }
    return own + Monkey::kStuckSeconds;
}

// The debug panel's button that deletes the progress on purpose.
constexpr const char* kWipeLabel = "删档";

bool WipesProgress(const engine::Json& step) {
    return step.value("control", std::string()).find(std::string("\"") + kWipeLabel + "\"") !=
           std::string::npos;
}

// Sanitizers keep shadow memory and freed blocks aside: no measure of the game's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

std::unique_ptr<Monkey> MakeMonkey(engine::Engine& engine, const CommandLine& options) {
    MonkeyOptions monkey;
    monkey.seconds = options.monkey.value_or(monkey.seconds);
    monkey.seed = options.engine.seed.value_or(0);
    monkey.logFile = options.logFile;
    monkey.memoryBudget = !kSanitized;
    // A long sweep may look past a known excess to what else it finds.
    if (const char* mb = std::getenv("PONDHOP_MONKEY_BUDGET_MB"); mb && std::atof(mb) > 0) {
        monkey.memoryBudgetMb = std::atof(mb);
    }
    return std::make_unique<Monkey>(engine, monkey, GameScriptHooks(engine));
}

Monkey::Monkey(engine::Engine& engine, MonkeyOptions options, ScriptRunner::Hooks hooks)
    : engine_(engine),
      options_(std::move(options)),
      input_(engine, options_.seed, hooks),
      memory_(options_.memoryBudgetMb) {
    start_ = engine_.time().unscaledTime();
    runner_ =
        std::make_unique<ScriptRunner>(engine_, "monkey seed " + std::to_string(options_.seed),
                                       std::move(hooks), [this] { return Next(); });
    hook_ = engine_.AddHook(engine::Phase::Render, [this] { Watch(); });
}

Monkey::~Monkey() {
    engine_.RemoveHook(hook_);
}

std::optional<engine::Json> Monkey::Next() {
    if (failed()) {
        return std::nullopt;
    }
    if (engine_.time().unscaledTime() - start_ >= options_.seconds) {
        engine_.Quit(0);
        return std::nullopt;
    }
    engine::Json step = input_.Next();
    // A planned tap may reach another control than the one it was planned for (a burst over
    // a panel that changes): what it reaches now is what it is kept as. A drag is kept with
    // the control it starts on: a short one that ends there too is a tap on it.
    const engine::Json* at = nullptr;
    if (step.value("pointer", std::string()) == "down" && step.contains("screen")) {
        at = &step.at("screen");
    } else if (const auto drag = step.find("drag"); drag != step.end() && drag->contains("from") &&
                                                    drag->at("from").contains("screen")) {
        at = &drag->at("from").at("screen");
    }
    if (at) {
        std::optional<TappableControl> control =
            ControlAt(engine_, {at->at(0).get<float>(), at->at(1).get<float>()});
        if (control) {
            step["control"] = Describe(*control);
        } else {
            step.erase("control");
        }
    }
    if (WipesProgress(step)) {
        wipeAsked_ = true;
        wipeAskedAfterLoads_ = engine_.scenes().loadCount();
    }
    kept_.push_back({engine_.scenes().activeSceneName(), step});
    if (kept_.size() > kKept) {
        kept_.pop_front();
    }
    ++inputs_;
    return step;
}

void Monkey::Watch() {
    if (failed()) {
        return;
    }
    const double now = engine_.time().unscaledTime();
    if (engine_.quitRequested()) {
        quitByGame_ = now - start_ < options_.seconds;
        return;
    }
    if (runner_->failed()) {
        Fail("an input step could not run");
        return;
    }
    // A press may reach another control than the one on screen when it was planned (a page
    // that closed in between, seed 70412): the wipe button pressed is a wipe asked for.
    if (auto* events = engine::EventSystem::current()) {
        engine::GameObject* pressed = events->pressedGameObject();
        if (pressed && pressed != lastPressed_ && LabelOf(*pressed) == kWipeLabel) {
            wipeAsked_ = true;
            wipeAskedAfterLoads_ = engine_.scenes().loadCount();
        }
        lastPressed_ = pressed;
    }
    if (engine_.scenes().loadCount() != loads_) {
        SceneLoaded();
        if (failed()) {
            return;
        }
    }
    if (ScenesMgr::Instance().InTransition()) {
        // A transition runs in game time, which stands still while a rewarded ad is awaited
        // or shown (seed 44: the debug panel's rewarded ad during the iris).
        const double gameNow = engine_.time().time();
        if (!transitionSince_) {
            transitionSince_ = gameNow;
        } else if (gameNow - *transitionSince_ > kStuckSeconds) {
            Fail("a scene transition has not ended after " + Seconds(gameNow - *transitionSince_) +
                 " of game time");
            return;
        }
    } else {
        transitionSince_.reset();
    }
    if (const engine::Json* step = runner_->current()) {
        if (runner_->currentElapsed() > Allowed(*step)) {
            Fail("the input step " + step->dump() + " has not ended after " +
                 Seconds(runner_->currentElapsed()));
            return;
        }
    }
    if (now >= nextPanelLook_) {
        panels_.Look(engine_.world());
        nextPanelLook_ = now + 0.1;
    }
    if (now >= nextLook_) {
        // Once nothing takes a tap, every frame is looked at: a control may be up for a frame
        // only (a rewarded wait that ends and is asked for again at once).
        if (!TappableControls(engine_).empty()) {
            lastTappable_ = now;
            nextLook_ = now + 0.2;
        }
    }
    double limit = kStuckSeconds + (scene_ == "InitScene" ? kLoginWaitSeconds : 0);
    if (now - lastTappable_ > limit) {
        Fail("no control has taken a tap for " + Seconds(now - lastTappable_));
    }
}

void Monkey::SceneLoaded() {
    loads_ = engine_.scenes().loadCount();
    scene_ = engine_.scenes().activeSceneName();
    ++visits_[scene_];
    lastTappable_ = engine_.time().unscaledTime();
    if (wipeAsked_ && loads_ > wipeAskedAfterLoads_) {
        progress_.Forget();
        wipeAsked_ = false;
    }
    if (PlayerDataMgr::Exists()) {
        std::string why =
            progress_.Check(engine_.app().persistentDataDir / PlayerDataMgr::Save_Data_FILE_NAME,
                            PlayerDataMgr::Instance().saveData);
        if (!why.empty()) {
            Fail(why);
            return;
        }
    }
    if (auto sample = MemoryWatch::Measure(scene_)) {
        auto* render = engine::RenderSystem::Find(engine_);
        double rasters = render ? static_cast<double>(render->RasterBytes()) / (1 << 20) : 0.0;
        char text[128];
        std::snprintf(text, sizeof text, ": peak %.1f MB, resident %.1f MB, rasters %.1f MB",
                      sample->peakMb, sample->rssMb, rasters);
        engine::Debug::Log("monkey: loaded " + scene_ + text);
        std::string why = memory_.Add(*sample, options_.memoryBudget);
        if (!why.empty()) {
            Fail(why);
        }
    }
}

std::filesystem::path Monkey::InputsFile() const {
    std::string name = "monkey-seed-" + std::to_string(options_.seed) + ".inputs.jsonl";
    if (!options_.logFile.empty()) {
        return options_.logFile.parent_path() / name;
    }
    return engine_.app().persistentDataDir / name;
}

std::string Monkey::Script() const {
    std::string out;
    if (!kept_.empty() && !kept_.front().scene.empty()) {
        out += engine::Json{{"waitScene", kept_.front().scene}, {"timeout", 60}}.dump() + "\n";
    }
    for (const Input& input : kept_) {
        out += input.step.dump() + "\n";
    }
    return out;
}

void Monkey::Fail(const std::string& why) {
    if (failed()) {
        return;
    }
    failure_ = why.empty() ? "failed" : why;
    std::filesystem::path file = InputsFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << Script();
    std::string where =
        out ? "the last " + std::to_string(kept_.size()) + " inputs are in " + file.string()
            : "the last inputs could not be written to " + file.string();
    engine::Debug::LogError("monkey: seed " + std::to_string(options_.seed) + " failed after " +
                            Seconds(engine_.time().unscaledTime() - start_) + " in " + scene_ +
                            ": " + failure_ + "; " + where);
    engine_.Quit(kFailExit);
}

namespace {

// "A x2, B x1", in the order of the names.
std::string Counts(const std::map<std::string, int>& counts) {
    std::string out;
    for (const auto& [name, count] : counts) {
        out += (out.empty() ? "" : ", ") + name + "x" + std::to_string(count);
    }
    return out;
}

}  // namespace

std::string Monkey::Summary() const {
    char peak[32];
    std::snprintf(peak, sizeof peak, "%.1f", memory_.peakMb());
    std::string outcome = failed()      ? "FAILED: " + failure_
                          : quitByGame_ ? "ok (the game quit)"
                                        : "ok";
    return "monkey: seed " + std::to_string(options_.seed) + ": " + std::to_string(inputs_) +
           " inputs in " + Seconds(engine_.time().unscaledTime() - start_) + "; " +
           std::to_string(visits_.size()) + " scenes: " + Counts(visits_) +
           "; panels: " + Counts(panels_.opens()) + "; peak " + peak + " MB; " + outcome;
}

}  // namespace app
