#include "app/registration.h"

#include "engine/audio/audio_components.h"
#include "engine/ui/register_ui.h"
#include "frame/switch_panel.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& registry) {
    // The render module registers its own types when it is installed.
    engine::RegisterUiComponents(registry);
    engine::RegisterAudioComponents(registry);
    registry.Register<SwitchPanel>();
}

}  // namespace app
