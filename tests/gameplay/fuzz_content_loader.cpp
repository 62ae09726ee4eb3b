// libFuzzer entry point: any bytes as a scene ({"objects": [...]}) or a template document go
// through the content loader with the game's component tables and the shipped templates. They
// are refused with an error, or they become objects in the world, which then takes a few
// physics steps and is cleared again. Nothing crashes or trips an assertion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/install_game.h"
#include "engine/core/content_tree.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr int kPhysicsSteps = 3;

// The engine as the game sets it up, headless, on the shipped assets and a data folder of its
// own.
class Harness {
  public:
    Harness() : engine_(Options()) {
        engine::Debug::SetConsoleEnabled(false);
        app::InstallGame(engine_);
        physics_ = engine::PhysicsWorld::Find(engine_);
    }

    void Load(const std::uint8_t* data, std::size_t size) {
        engine::Json doc = engine::Json::parse(data, data + size, nullptr, false);
        if (doc.is_discarded()) {
            return;
        }
        bool isScene = doc.is_object() && doc.contains("objects");
        engine::World& world = engine_.world();
        int scene = nextScene_++;
        world.SetActiveScene(scene);
        try {
            engine::ContentTree tree = engine_.CompileContent(isScene ? doc.at("objects") : doc,
                                                              isScene, "Scenes/Fuzz.json");
            tree.Instantiate(world);
            for (int i = 0; i < kPhysicsSteps; ++i) {
                physics_->Step();
            }
        } catch (const std::exception&) {
            // Refused content, or a creation step that failed: both reach the caller.
        }
        world.DestroyScene(scene);
        world.FlushDestroyed();
    }

  private:
    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.assetsDir = PONDHOP_SOURCE_ASSETS;
        std::string data =
            (std::filesystem::temp_directory_path() / "pondhop-fuzz-XXXXXX").string();
        if (!mkdtemp(data.data())) {
            std::abort();
        }
        options.dataDir = data;
        options.headless = true;
        options.fixedDt = 1.0 / 60;
        options.seed = 1;
        return options;
    }

    engine::Engine engine_;
    engine::PhysicsWorld* physics_ = nullptr;
    int nextScene_ = 2;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept until the process ends: the engine's object table is a static made after it, which
    // the exit would destroy first.
    static Harness& harness = *std::make_unique<Harness>().release();
    harness.Load(data, size);
    return 0;
}
