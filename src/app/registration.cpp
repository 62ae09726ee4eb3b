/*
 * Fills one component registry by passing it to each module's own registration function in turn,
 * and adds the one type that is registered directly.
 */
#include "app/registration.h"

#include "data/register_data.h"
#include "engine/anim/register_anim.h"
#include "engine/audio/audio_components.h"
#include "engine/core/component_registry.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "frame/switch_panel.h"
#include "net/register_net.h"
#include "screens/register_screens.h"
#include "sdk/register_sdk.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& registry) {
    // The render module registers its own types when it is installed.
    engine::RegisterUiComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterAnimComponents(registry);
    // Registered by its type here, whereas the other modules each bring a function; a new
    // component of such a module belongs in that function.
    registry.Register<SwitchPanel>();
    RegisterNetComponents(registry);
    RegisterDataComponents(registry);
    RegisterSdkComponents(registry);
    RegisterScreenComponents(registry);
}

}  // namespace app
