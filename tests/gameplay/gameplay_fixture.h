#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/install_game.h"
#include "data/player_data_mgr.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "frame/base_panel.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/gameplay_outlets.h"
#include "gameplay/level_progress.h"
#include "support/engine_fixture.h"

namespace gameplay_test {

namespace fs = std::filesystem;

// Stands in for the level HUD: hands its light circle to the focus manager, as the HUD does,
// and remembers the progress it is handed.
class FakeHud : public BasePanel, public ILevelProgress {
  public:
    void ShowMe() override {
        BasePanel::ShowMe();
        FocusMgr::Instance().SetLightCircle(GetControl<engine::Image>("LightCircle"));
    }
    void AddProgress(float progress) override { progress_.push_back(progress); }
    void LevelWon(std::int32_t starEarned, std::int32_t starsSoFar) override {
        won_.emplace_back(starEarned, starsSoFar);
    }
    std::vector<float> progress_;
    std::vector<std::pair<std::int32_t, std::int32_t>> won_;
};

// A headless engine with the game's pieces, sprites, sounds, physics and interface, the level
// table of three levels and scenes made by the tests. Calls out of the level are recorded.
class GameplayFixture : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        fs::path source(PONDHOP_SOURCE_ASSETS);
        // Copied, not linked: the resource store does not follow linked folders.
        fs::path resources = assetsDir() / "Resources";
        fs::remove_all(resources);
        fs::copy(source / "Resources", resources, fs::copy_options::recursive);
        fs::create_directory_symlink(source / "ProjectSettings", assetsDir() / "ProjectSettings");
        Asset(
            "Resources/UI/GamePanel.json",
            R"({"name": "GamePanel", "components": [{"type": "RectTransform"}, {"type": "FakeHud"}],
                "children": [{"name": "LightCircle",
                              "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
        std::string hints;
        for (int n = 1; n <= 3; ++n) {
            std::string id = std::to_string(n);
            hints += "[Hint" + id + "]\nID=" + id + "\nEnglish=h\n";
        }
        Asset("Datas/LevelConfig.txt", LevelTable(3));
        Asset("Datas/LevelHint.txt", hints);
        Asset("Scenes/SelectScene.json", R"({"objects": []})");
        Asset("Scenes/Empty.json", R"({"objects": []})");
        for (int n = 1; n <= 3; ++n) {
            Asset("Scenes/Level" + std::to_string(n) + ".json", kCamera);
        }
    }

    // A level table of levels 1 to `count`, level n in the scene "Level<n>".
    static std::string LevelTable(int count) {
        std::string levels;
        for (int n = 1; n <= count; ++n) {
            std::string id = std::to_string(n);
            levels += "[Level" + id + "]\nID=" + id + "\nSceneName=Level" + id + "\n";
        }
        return levels;
    }

    static constexpr const char* kCamera =
        R"({"objects": [{"name": "Main Camera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 4.5}]}]})";

    // Starts the engine with everything the game registers and loads `scene`.
    void Boot(const std::string& scene = "Empty") {
        app::InstallGame(engine());
        engine().components().Register<FakeHud>();
        GameplayOutlets& out = GameplayOutlets::Of(engine());
        out.showInterstitial = [this](ADInterstitialCallBack cb) {
            interstitials_.push_back(std::move(cb));
        };
        out.vibrate = [this](int time) { vibrations_.push_back(time); };
        out.sendLevelPoint = [this](std::int32_t id, std::int32_t type, std::int32_t count) {
            reports_.push_back({id, type, count});
        };
        soundHook_ = engine().AddHook(engine::Phase::Render, [this] { NoteSounds(); });
        std::string error;
        ASSERT_TRUE(engine().scenes().LoadNow(scene, &error)) << error;
    }

    void Scene(const std::string& name, const std::string& objects) {
        Asset("Scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
    }

    // Boots into a level scene of the level base and `pieces`, two frames in.
    void StartLevel(const std::string& pieces) {
        Scene("Pieces",
              std::string(R"({"prefab": "Gameplay/LevelBase", "name": "Level"},)") + pieces);
        Boot("Pieces");
        Step(2);
    }

    engine::GameObject& Find(const std::string& name) {
        engine::GameObject* found = world().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* c = Find(name).GetComponent<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }

    // The pointer at a world point, pressed or not.
    void Pointer(engine::Vec2 world, bool down) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        engine::Vec2 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
        engine().input().Push(
            engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, screen));
        engine().input().Push(engine::InputEvent::Pointer(
            down ? engine::InputEventKind::PointerDown : engine::InputEventKind::PointerUp,
            screen));
    }

    // How many one-shot sources have played the effect `name` so far.
    int Played(const std::string& name) {
        auto clip = engine().resources().Get<engine::AudioClip>("Music/Sound/" + name);
        return clip ? static_cast<int>(sounds_[clip.get()].size()) : -1;
    }

    void NoteSounds() {
        for (auto* source : world().FindObjectsOfType<engine::AudioSource>(true)) {
            if (source->clip) {
                sounds_[source->clip.get()].insert(source->Id().index * 100000ULL +
                                                   source->Id().generation);
            }
        }
    }

    struct Report {
        std::int32_t id, type, count;
        bool operator==(const Report&) const = default;
    };
    std::vector<ADInterstitialCallBack> interstitials_;
    std::vector<int> vibrations_;
    std::vector<Report> reports_;
    std::map<const void*, std::set<unsigned long long>> sounds_;
    int soundHook_ = 0;
};

}  // namespace gameplay_test
