#pragma once

namespace engine::platform {

// The device's own vibration, where it has one; the on-screen cue shows either way.
void VibrateDevice(int milliseconds);

}  // namespace engine::platform
