#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"

namespace engine {

// Plays a clip on its object through the audio system. `clip` is read by Play; loop and volume
// are set through their setters, which reach a playing sound at once. A source with
// `playOnAwake` plays whenever it becomes active and enabled; disabling or destroying a source
// stops its sound. Content fields: clip, loop, volume, playOnAwake.
class AudioSource : public Component {
  public:
    ~AudioSource() override;

    static void Fields(FieldTable& t);

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = false;

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1

    // From the start of the clip (also when playing or paused); without a clip, or while the
    // source is not active and enabled, nothing.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // False once a one-shot's length has passed, after Stop, and while paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip; held while paused, zero when stopped.
    double time() const;

    // The system's voice of this source (zero: none), for inspection.
    std::uint64_t voice() const { return voice_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t voice_ = 0;
    float volume_ = 1;
    bool loop_ = false;
    bool warnedNoSystem_ = false;
};

}  // namespace engine
