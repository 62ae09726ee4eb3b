#include "app/install_game.h"

#include "app/registration.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_services.h"
#include "engine/web/network.h"
#include "gameplay/register_gameplay.h"

namespace app {

engine::RenderSystem& InstallGame(engine::Engine& engine, GameSetup setup) {
    RegisterComponents(engine.components());
    setup.render.headless = setup.render.headless || engine.headless();
    engine::RenderSystem& renderer = engine::RenderSystem::Install(engine, setup.render);
    engine::AudioSystem::Install(engine, engine.headless(), setup.mixing);
    engine::Network::Install(engine);
    // Before any content: controllers need their loader, and bad physics settings stop here.
    engine::AnimationSystem::Of(engine);
    engine::PhysicsWorld::Install(engine);
    RegisterGameplay(engine);
    // The SDK facade reaches the platform SDKs through these; the facade itself comes into
    // being when the start-up flow first asks for it, and reads its configuration then.
    setup.platform.recordEffects = setup.platform.recordEffects || engine.headless();
    engine::platform::PlatformServices::Install(engine, setup.platform);
    return renderer;
}

}  // namespace app
