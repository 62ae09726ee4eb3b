#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include "engine/audio/audio_clip_impl.h"

namespace engine {

AudioClip::Impl::~Impl() {
    // Stops any channel still playing it, then frees it; the device closes after.
    if (chunk) {
        Mix_FreeChunk(chunk);
    }
}

AudioClip::AudioClip(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AudioClip::~AudioClip() = default;

double AudioClip::length() const {
    return static_cast<double>(impl_->frames) / impl_->frequency;
}

std::int64_t AudioClip::samples() const {
    return impl_->frames;
}

int AudioClip::frequency() const {
    return impl_->frequency;
}

int AudioClip::channels() const {
    return impl_->channels;
}

}  // namespace engine
