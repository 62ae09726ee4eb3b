// Plays the first frames of every level headless, one run each, and tiles their screenshots
// into one picture: a quick look at the whole level set.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/run_game.h"
#include "data/data_mgr.h"
#include "data/player_data_mgr.h"
#include "engine/core/component_registry.h"
#include "engine/core/files.h"
#include "frame/scenes_mgr.h"
#include "screens/start_options.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 6;
constexpr int kThumbWidth = 256;
constexpr int kThumbHeight = 144;
constexpr int kGap = 6;
// Frames before the shot: the level's scene is entered in the first, its HUD shown after it.
constexpr std::int64_t kShotFrame = 8;

// Enters the level given by --level as the start-up flow does, so the HUD shows its number.
class BootIntoLevel : public engine::Component {
  protected:
    void Start() override {
        PlayerDataMgr& player = PlayerDataMgr::Instance();
        if (const StartOptions* start = StartOptions::Find(engine::Engine::Current());
            start && start->level) {
            player.UnlockLevel(*start->level);
            player.SetPlayingLevel(*start->level);
        }
        std::int32_t id = player.PlayingLevelID();
        ScenesMgr::Instance().LoadScene(DataMgr::Instance().LevelConfig().GetSceneName(id), {});
    }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A folder of its own for one run, removed afterwards.
class RunFolder {
  public:
    explicit RunFolder(const fs::path& root) : path_(root) {
        fs::remove_all(path_);
        fs::create_directories(path_ / "assets" / "Scenes");
        fs::create_directories(path_ / "assets" / "Datas");
        fs::create_directories(path_ / "data");
    }
    ~RunFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

bool Write(const fs::path& file, const std::string& text) {
    return engine::WriteFileAtomic(file, text);
}

// Plays level `id` (held in `scene`) headless for a few frames and writes its frame as a
// small PNG.
bool Shoot(const fs::path& assets, std::int32_t id, const std::string& scene, const fs::path& png,
           const fs::path& work) {
    RunFolder run(work);
    fs::path a = run.path() / "assets";
    fs::create_directory_symlink(assets / "Resources", a / "Resources");
    fs::create_directory_symlink(assets / "ProjectSettings", a / "ProjectSettings");
    fs::copy_file(assets / "Scenes" / (scene + ".json"), a / "Scenes" / (scene + ".json"));
    // The real tables, so that the level keeps its id and its hint.
    for (const char* table : {"Language.txt", "LevelConfig.txt", "LevelHint.txt"}) {
        fs::copy_file(assets / "Datas" / table, a / "Datas" / table);
    }
    bool ok =
        Write(a / "Scenes" / "InitScene.json",
              R"({"objects": [{"name": "Boot", "components": [{"type": "BootIntoLevel"}]}]})") &&
        // The tutorial would cover the level; a player who has seen it sees this.
        Write(run.path() / "data" / "SaveData.json", R"({"completeTuto": true})");
    if (!ok) {
        std::fprintf(stderr, "contact_sheet: cannot write the run folder %s\n", run.path().c_str());
        return false;
    }
    app::CommandLine options;
    options.engine.assetsDir = a;
    options.engine.dataDir = run.path() / "data";
    options.engine.headless = true;
    options.engine.fixedDt = 1.0 / 30;
    options.engine.seed = 7;
    options.level = id;
    options.engine.frames = kShotFrame;
    options.screenshots.push_back({kShotFrame, png});
    options.logFile = (run.path() / "run.log").string();
    options.window = {kThumbWidth, kThumbHeight};
    int code =
        app::RunGame(options, [](engine::Engine& e) { e.components().Register<BootIntoLevel>(); });
    if (code != 0 || !fs::exists(png)) {
        std::fprintf(stderr, "contact_sheet: %s did not run (exit %d):\n%s\n", scene.c_str(), code,
                     engine::ReadFile(run.path() / "run.log").value_or("").c_str());
        return false;
    }
    return true;
}

// The level scenes in table order: "SceneName=" lines of the level table, the n-th being level
// n (the table's ids run from 1 without gaps).
std::vector<std::string> LevelScenes(const fs::path& assets) {
    std::vector<std::string> scenes;
    auto text = engine::ReadFile(assets / "Datas" / "LevelConfig.txt");
    if (!text) {
        return scenes;
    }
    std::size_t at = 0;
    const std::string key = "SceneName=";
    while ((at = text->find(key, at)) != std::string::npos) {
        at += key.size();
        std::size_t end = text->find_first_of("\r\n", at);
        scenes.push_back(text->substr(at, end == std::string::npos ? end : end - at));
    }
    return scenes;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = PONDHOP_DEFAULT_ASSETS;
    fs::path out = "levels.png";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--help" || arg == "-h" || arg.starts_with("-")) {
            std::printf(
                "usage: pondhop_contact_sheet [--assets DIR] [OUT.png]\n"
                "Writes the first frame of every level of DIR/Datas/LevelConfig.txt,\n"
                "%d to a row, into OUT.png (default levels.png).\n",
                kColumns);
            return arg == "--help" || arg == "-h" ? 0 : 2;
        } else {
            out = arg;
        }
    }
    // The sandboxes link to the assets from another folder, so a relative path would dangle.
    assets = fs::absolute(assets);
    std::vector<std::string> scenes = LevelScenes(assets);
    if (scenes.empty()) {
        std::fprintf(stderr, "contact_sheet: no levels in %s/Datas/LevelConfig.txt\n",
                     assets.c_str());
        return 1;
    }
    fs::path work = fs::temp_directory_path() / ("pondhop-sheet-" + std::to_string(getpid()));
    fs::create_directories(work);
    int rows = (static_cast<int>(scenes.size()) + kColumns - 1) / kColumns;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, kColumns * (kThumbWidth + kGap) + kGap,
                                                 rows * (kThumbHeight + kGap) + kGap, 32,
                                                 SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        std::fprintf(stderr, "contact_sheet: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 40, 44, 40, 255));
    int failed = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        fs::path png = work / (scenes[i] + ".png");
        if (!Shoot(assets, static_cast<std::int32_t>(i + 1), scenes[i], png, work / "run")) {
            ++failed;
            continue;
        }
        Surface shot(IMG_Load(png.c_str()));
        if (!shot) {
            std::fprintf(stderr, "contact_sheet: %s: %s\n", png.c_str(), IMG_GetError());
            ++failed;
            continue;
        }
        int column = static_cast<int>(i) % kColumns;
        int row = static_cast<int>(i) / kColumns;
        SDL_Rect to{kGap + column * (kThumbWidth + kGap), kGap + row * (kThumbHeight + kGap),
                    kThumbWidth, kThumbHeight};
        SDL_BlitScaled(shot.get(), nullptr, sheet.get(), &to);
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("%s: %zu levels, %d failed\n", out.c_str(), scenes.size(), failed);
    return failed == 0 ? 0 : 1;
}
