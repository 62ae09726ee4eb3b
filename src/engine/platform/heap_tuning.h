#pragma once

namespace engine::platform {

// Pixel buffers of megabytes come and go with every zoom and scene. The C library's allocator
// otherwise learns to keep such blocks in its heap after the first is freed, where they stay
// resident; this has it map each one apart and give it back when freed. Process-wide; call it
// before the engine starts. Does nothing where the allocator has no such setting.
void KeepLargeBuffersApart();

}  // namespace engine::platform
