#include "app/registration.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& /*registry*/) {
    // Each subsystem adds its content types here as it arrives.
}

}  // namespace app
