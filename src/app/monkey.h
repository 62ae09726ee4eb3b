#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/monkey_input.h"
#include "app/monkey_panels.h"
#include "app/monkey_watch.h"
#include "app/script_runner.h"

namespace app {

struct MonkeyOptions {
    double seconds = 60;  // of unscaled time
    std::uint64_t seed = 0;
    // Where the last inputs go when the run fails: beside the log when there is one, else in
    // the data folder.
    std::filesystem::path logFile;
    // The memory budget and rise; off in sanitizer builds.
    bool memoryBudget = true;
    double memoryBudgetMb = MemoryWatch::kBudgetMb;
};

// Plays the game at random through the script runner's input for a while, and ends the run
// with kFailExit and one error line naming the seed as soon as a watchdog sees something
// wrong: no control to tap in one scene for too long, a transition or an input step that does
// not end, progress lost or unreadable, memory over its budget or rising level after level.
// The last inputs are then written as an input script.
class Monkey {
  public:
    static constexpr int kFailExit = 4;
    static constexpr std::size_t kKept = 50;
    static constexpr double kStuckSeconds = 10;
    // The loading screen may wait this long for the game server before it starts offline.
    static constexpr double kLoginWaitSeconds = 15;

    Monkey(engine::Engine& engine, MonkeyOptions options, ScriptRunner::Hooks hooks);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    bool failed() const { return !failure_.empty(); }
    // One line: the seed, the inputs, the scenes visited, the panels opened, the peak memory,
    // and the failure.
    std::string Summary() const;
    // The kept inputs as an input script, from the scene the first of them was made in.
    std::string Script() const;

  private:
    struct Input {
        std::string scene;
        engine::Json step;
    };

    std::optional<engine::Json> Next();
    void Watch();
    void SceneLoaded();
    void Fail(const std::string& why);
    std::filesystem::path InputsFile() const;

    engine::Engine& engine_;
    MonkeyOptions options_;
    MonkeyInput input_;
    std::unique_ptr<ScriptRunner> runner_;
    ProgressWatch progress_;
    MemoryWatch memory_;
    std::deque<Input> kept_;
    std::int64_t inputs_ = 0;
    std::map<std::string, int> visits_;
    PanelWatch panels_;
    double nextPanelLook_ = 0;
    std::int64_t loads_ = -1;
    std::string scene_;
    double start_ = 0;
    double lastTappable_ = 0;
    double nextLook_ = 0;
    std::optional<double> transitionSince_;  // game time
    // A step that may delete the progress on purpose, and the scene loads there had been when
    // it was taken: only a load after it can show the deletion.
    bool wipeAsked_ = false;
    const engine::GameObject* lastPressed_ = nullptr;  // compared only, never followed
    std::int64_t wipeAskedAfterLoads_ = 0;
    bool quitByGame_ = false;
    std::string failure_;
    int hook_ = 0;
};

// The monkey the command line asks for (--monkey, --seed, --log), with the game's own hooks.
std::unique_ptr<Monkey> MakeMonkey(engine::Engine& engine, const CommandLine& options);

}  // namespace app
