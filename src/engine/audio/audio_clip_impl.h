#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

struct Mix_Chunk;

namespace engine {

class AudioDevice;

// What a clip holds; only this module's .cpp files look inside.
struct AudioClip::Impl {
    std::shared_ptr<AudioDevice> device;  // keeps the mixer open while the chunk lives
    Mix_Chunk* chunk = nullptr;           // none when there is no mixer
    std::int64_t frames = 0;
    int frequency = 0;
    int channels = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();
};

}  // namespace engine
