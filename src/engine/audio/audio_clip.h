#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/asset.h"

namespace engine {

// A decoded sound (a "wav" or "ogg" resource), ready to play. Its samples are kept in the
// audio system's output format; `length()` is the decoded sample count over the rate.
class AudioClip : public Asset {
  public:
    struct Impl;
    explicit AudioClip(std::unique_ptr<Impl> impl);
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    double length() const;         // seconds, always above zero
    std::int64_t samples() const;  // sample frames
    int frequency() const;         // frames per second
    int channels() const;

    Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
