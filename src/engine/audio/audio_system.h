#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioClip;
class AudioDevice;
class Engine;

// The engine's sound: installed as a service, it registers the "wav" and "ogg" resource
// loaders and plays voices (a clip from a position, looping or not, at a volume).
// Windowed, it opens the default device at 44.1 kHz stereo; headless, SDL's dummy driver;
// without a device it logs one line and runs silent. Either way a voice's position follows
// the engine's real (unscaled) clock, advanced at the start of each frame, so it keeps
// playing at time scale 0 and headless runs with a fixed frame time are repeatable.
class AudioSystem {
  public:
    using VoiceId = std::uint64_t;  // zero: none

    // Installs the system once; a second call returns the one installed. Without `mixing`,
    // sounds keep their timing but nothing is mixed (see AudioDevice::Open).
    static AudioSystem& Install(Engine& engine, bool headless, bool mixing = true);
    static AudioSystem* Find(Engine& engine);

    struct Key {
      private:
        friend class AudioSystem;
        Key() = default;
    };
    AudioSystem(Key, Engine& engine, bool headless, bool mixing);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Whether sound reaches a real device (not the dummy driver, not silence).
    bool hasDevice() const;
    const std::string& driver() const;

    // Starts `clip` from its beginning; zero when there is no clip.
    VoiceId Play(std::shared_ptr<AudioClip> clip, bool loop, float volume);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);

    // A voice is playing from Play until Stop, or until a one-shot's clip length has passed;
    // a paused voice is not playing but keeps its position.
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Seconds into the clip; zero for a voice that ended.
    double Time(VoiceId voice) const;

    struct VoiceInfo {
        double time = 0;
        bool paused = false;
        bool loop = false;
        float volume = 1;
        int channel = -1;         // the mixer channel, -1 when it plays unheard
        float channelVolume = 0;  // the mixer's volume of that channel
    };
    std::optional<VoiceInfo> Inspect(VoiceId voice) const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int channelsInUse() const;

  private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        int channel = -1;
        std::int64_t startFrame = 0;
    };
    void Advance();
    // Pauses or resumes every voice the game has not paused itself, while the window or the
    // page is hidden.
    void Rest(bool rest);
    const Voice* FindVoice(VoiceId voice) const;
    Voice* FindVoice(VoiceId voice);

    Engine& engine_;
    std::shared_ptr<AudioDevice> device_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    double lastClock_ = 0;
    bool resting_ = false;
    int hook_ = 0;
    bool warnedChannels_ = false;
};

}  // namespace engine
