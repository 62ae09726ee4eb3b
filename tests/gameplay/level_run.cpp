/*
 * Builds a throwaway asset and data folder around one shipped scene, then plays it through the
 * real game start-up from an input script. The constructor writes the start-up scene and the
 * tables and fills in the options, a script call adds the input, and the run registers the
 * component that the start-up scene names. The save and the log are read back from the data folder
 * afterwards, so they mean something only once a run has finished. A separate trace prints piece
 * positions from a frame hook.
 */
#include "level_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/run_game.h"
#include "data/data_mgr.h"
#include "data/player_data_mgr.h"
#include "engine/core/component_registry.h"
#include "engine/core/files.h"
#include "frame/scenes_mgr.h"
#include "gameplay/door.h"
#include "gameplay/filling_stone.h"
#include "gameplay/frog.h"
#include "gameplay/snail.h"

namespace level_test {

namespace fs = std::filesystem;

namespace {

// Enters the playing level's scene, as the start-up flow does.
class BootIntoLevel : public engine::Component {
  protected:
    // The scene comes from the generated level table by the stored level number, so the level is
    // entered with that number already set as the one being played.
    void Start() override {
        std::int32_t id = PlayerDataMgr::Instance().PlayingLevelID();
        ScenesMgr::Instance().LoadScene(DataMgr::Instance().LevelConfig().GetSceneName(id), {});
    }
};

const fs::path kSource = PONDHOP_SOURCE_ASSETS;

}  // namespace

LevelRun::LevelRun(const std::string& scene, double frameTime)
    : scene_(scene), folders_(frameTime) {
    fs::path assets = folders_.assetsDir();
    folders_.LinkShipped(kSource);
    // Keeps its own file name because the level table and the script's scene wait both refer to
    // it. The copy throws if the scene does not exist.
    fs::copy_file(kSource / "Scenes" / (scene + ".json"), assets / "Scenes" / (scene + ".json"));
    // The level's HUD panels show their texts from the real table.
    folders_.Asset("Datas/Language.txt",
                   engine::ReadFile(kSource / "Datas" / "Language.txt").value_or(""));
    // The type string must match the class that Run registers.
    folders_.Asset("Scenes/InitScene.json",
                   R"({"objects": [{"name": "Boot", "components": [{"type": "BootIntoLevel"}]}]})");
    folders_.Asset("Scenes/NextLevel.json",
                   R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    // Level 2 gives a win somewhere to go: its camera-only scene is what the solution script waits
    // for.
    folders_.Asset("Datas/LevelConfig.txt", "[Level1]\nID=1\nSceneName=" + scene +
                                                "\n[Level2]\nID=2\nSceneName=NextLevel\n");
    folders_.Asset("Datas/LevelHint.txt", "[Hint1]\nID=1\nEnglish=a\n[Hint2]\nID=2\nEnglish=b\n");
    // Defaults only: a test may change the options, such as the seed or frame limit, until it
    // calls Run.
    options.engine.assetsDir = assets;
    options.engine.dataDir = folders_.dataDir();
    options.engine.headless = true;
    options.engine.fixedDt = frameTime;
    options.engine.seed = 7;
    options.logFile = (folders_.dataDir() / "run.log").string();
}

// On false, no script file is written and the script option stays as it was.
bool LevelRun::ScriptSolution(double nextTimeout) {
    // The solution text is pasted between other steps, so its last line must end with a newline or
    // the next step would join it.
    auto solution = engine::ReadFile(kSource / "Solutions" / (scene_ + ".jsonl"));
    if (!solution) {
        return false;
    }
    // The level has begun once its HUD is up: only then does the light circle pick frogs.
    folders_.Asset("run.jsonl", "{\"waitScene\": \"" + scene_ + "\", \"timeout\": 5}\n" +
                                    "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n" + *solution +
                                    "{\"waitScene\": \"NextLevel\", \"timeout\": " +
                                    std::to_string(nextTimeout) + "}\n{\"quit\": 0}\n");
    options.script = folders_.assetsDir() / "run.jsonl";
    return true;
}

// Uses the same file name as ScriptSolution, so a run plays one or the other.
void LevelRun::Script(const std::string& steps) {
    folders_.Asset("run.jsonl", steps);
    options.script = folders_.assetsDir() / "run.jsonl";
}

int LevelRun::Run(const std::function<void(engine::Engine&)>& extra) {
    return app::RunGame(options, [&extra](engine::Engine& e) {
        // Registered before the start-up scene needs it, and before the caller's own set-up.
        e.components().Register<BootIntoLevel>();
        if (extra) {
            extra(e);
        }
    });
}

// Empty when no save file was written, as well as when its text does not parse.
std::optional<SaveData> LevelRun::Save() const {
    auto text = engine::ReadFile(folders_.dataDir() / PlayerDataMgr::Save_Data_FILE_NAME);
    return text ? ParseSaveData(*text) : std::nullopt;
}

std::string LevelRun::Log() const {
    return engine::ReadFile(folders_.dataDir() / "run.log").value_or("");
}

void ShrinkView(app::CommandLine& options) {
    options.window = {192, 108};
}

void TraceLevel(engine::Engine& e) {
    if (!std::getenv("LEVEL_TRACE")) {
        return;
    }
    // The frames that begin a half second (a little slack for the sum of frame times).
    double now = e.time().time() + 1e-6;
    // Compares half-second counts now and one frame ago. At 60 fps and 0.5 s, twice the time
    // floors to 1 but was 0.97 a frame earlier, flooring to 0, so the line prints; at 0.517 s both
    // floor to 1 and it returns.
    if (std::floor(2 * now) == std::floor(2 * (now - static_cast<double>(e.time().deltaTime())))) {
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%6.2f", e.time().time());
    std::string line = buffer;
    for (Frog* f : e.world().FindObjectsOfType<Frog>()) {
        auto p = f->transform().position();
        std::string state =
            f->FrogAnimator() ? std::string(f->FrogAnimator()->currentStateName()) : "-";
        // A long object name is cut to fit the buffer, not written past it.
        std::snprintf(buffer, sizeof buffer, " %s(%.2f,%.2f,%s)", f->gameObject().name().c_str(),
                      static_cast<double>(p.x), static_cast<double>(p.y), state.c_str());
        line += buffer;
    }
    for (Snail* s : e.world().FindObjectsOfType<Snail>()) {
        auto p = s->transform().position();
        std::snprintf(buffer, sizeof buffer, " snail(%.2f,%.2f)", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        line += buffer;
    }
    for (FillingStone* s : e.world().FindObjectsOfType<FillingStone>()) {
        auto p = s->transform().position();
        std::snprintf(buffer, sizeof buffer, " stone(%.2f,%.2f)", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        line += buffer;
    }
    for (Door* d : e.world().FindObjectsOfType<Door>()) {
        if (d->IsOpened()) {
            line += " open:" + d->gameObject().name();
        }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace level_test
