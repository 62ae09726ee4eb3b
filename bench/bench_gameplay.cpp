// One frame of a busy level without drawing: physics step with trigger reports, the pieces'
// updates, the frog state behaviours in the animators, late steps, routines and tweens. The
// level has 12 frogs, 4 stumps, 4 buttons, 4 doors, 8 tiles, 2 snails and 3 butterflies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/install_game.h"
#include "bench_support.h"
#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "gameplay/focus_mgr.h"

namespace {

namespace fs = std::filesystem;

// Writes a JSON array to splice in after a "position" key. std::to_string gives six decimals, so
// At(-7, 3.5F) is "[-7.000000, 3.500000]".
std::string At(float x, float y) {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

// Builds the scene as text by appending. The first two objects open the array, so every later
// piece starts with its own comma and the return closes the array and the root object. A piece put
// in front of them, or without its comma, makes the JSON invalid.
std::string Level() {
    std::string s = R"({"objects": [{"prefab": "Gameplay/LevelBase", "name": "Level"},
        {"prefab": "Gameplay/Pond", "name": "Pond", "position": [6, 3]})";
    // Two rows of six, with the three frog prefabs taken in turn: i = 7 gives Frog2, named
    // "Frog7", at x = -7 + 1 * 1.3 = -5.7 and y = 3.5.
    for (int i = 0; i < 12; ++i) {
        s += R"(, {"prefab": "Gameplay/Frog)" + std::to_string(i % 3 + 1) + R"(", "name": "Frog)" +
             std::to_string(i) + R"(", "position": )" +
             At(-7 + static_cast<float>(i % 6) * 1.3F, i < 6 ? -3.5F : 3.5F) + "}";
    }
    for (int i = 0; i < 4; ++i) {
        float x = -6 + static_cast<float>(i) * 3.5F;
        s += R"(, {"prefab": "Gameplay/Stump", "name": "Stump)" + std::to_string(i) +
             R"(", "position": )" + At(x, 0) + "}";
        s += R"(, {"prefab": "Gameplay/FloorButton", "name": "Button)" + std::to_string(i) +
             R"(", "position": )" + At(x + 1.5F, -1.5F) + "}";
        // Each door lists the button of its own index by object name, so the names given just
        // above and here must change together. For i = 2, x is 1, which puts Button2 at (2.5,
        // -1.5) and its door at (2.5, 1.8).
        s += R"(, {"prefab": "Gameplay/Door_Ver", "name": "DoorVer)" + std::to_string(i) +
             R"(", "position": )" + At(x + 1.5F, 1.8F) +
             R"(, "fields": {"Door": {"buttons": ["Button)" + std::to_string(i) + R"("]}}})";
    }
    for (int i = 0; i < 8; ++i) {
        s += R"(, {"prefab": "Gameplay/FragileTile", "name": "Tile)" + std::to_string(i) +
             R"(", "position": )" + At(-7 + static_cast<float>(i) * 2, -2.5F) + "}";
    }
    s += R"(, {"prefab": "Gameplay/Snail", "name": "Snail0", "position": [-2, 2.5]})";
    s += R"(, {"prefab": "Gameplay/Snail", "name": "Snail1", "position": [2, 2.5]})";
    for (int i = 0; i < 3; ++i) {
        s += R"(, {"prefab": "Gameplay/Butterfly", "name": "Butterfly)" + std::to_string(i) +
             R"(", "position": )" + At(static_cast<float>(i), 1) + "}";
    }
    // The HUD's light circle, handed to the focus manager below, so that it selects each frame.
    s += R"(, {"name": "FocusCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "LightCircle",
                      "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    return s + "]}";
}

void BM_GameplayFrame(benchmark::State& state) {
    bench_support::BenchEngine sandbox;
    fs::path source(PONDHOP_SOURCE_ASSETS);
    // Creating a link throws when its path already exists, so a Resources folder in the sandbox
    // has to go first; remove_all accepts a missing one.
    fs::remove_all(sandbox.assetsDir() / "Resources");
    fs::create_directory_symlink(source / "Resources", sandbox.assetsDir() / "Resources");
    fs::create_directory_symlink(source / "ProjectSettings",
                                 sandbox.assetsDir() / "ProjectSettings");
    fs::create_directory_symlink(source / "Datas", sandbox.assetsDir() / "Datas");
    sandbox.Asset("Scenes/Busy.json", Level());
    engine::Engine& e = sandbox.Start();
    // The renderer only loads the sprites here; the frame below never draws.
    app::InstallGame(e);
    engine::PhysicsWorld& physics = *engine::PhysicsWorld::Find(e);
    if (!e.scenes().LoadNow("Busy")) {
        state.SkipWithError("the level does not load");
        return;
    }
    engine::GameObject* circle = e.world().Find("FocusCanvas/LightCircle");
    FocusMgr::Instance().SetLightCircle(circle ? circle->GetComponent<engine::Image>() : nullptr);
    // Thirty whole engine frames, half a second at the sandbox's 60 a second, keep the start-up
    // work of the new level out of the timing.
    for (int i = 0; i < 30; ++i) {
        e.Step();
    }
    engine::AnimationSystem& anim = engine::AnimationSystem::Of(e);
    engine::Tweens& tweens = engine::Tweens::Of(e);
    // The same frame length that BenchEngine gives the engine, since the systems stepped by hand
    // below take it as an argument.
    const float dt = 1.0F / 60;
    // The stages are called one by one instead of through Step(), which is how drawing stays out
    // of the figure. Every iteration takes exactly one physics step, and destroyed objects are
    // flushed last, after all the stages have run.
    for (auto _ : state) {
        physics.Step();
        e.world().RunFixedUpdates();
        e.world().RunUpdates();
        anim.Step(dt);
        e.world().RunLateUpdates();
        e.routines().Step();
        tweens.Step(dt);
        e.world().FlushDestroyed();
    }
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
