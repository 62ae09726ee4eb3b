#include "engine/platform/device_vibration.h"

namespace engine::platform {

// A desktop has no vibration motor: the on-screen cue is all there is.
void VibrateDevice(int /*milliseconds*/) {}

}  // namespace engine::platform
