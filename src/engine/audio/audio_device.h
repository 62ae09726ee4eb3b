#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// The sound output behind one audio system: SDL's audio with SDL_mixer on the default device,
// on SDL's "dummy" driver (headless, or when no device opens: nothing is heard but clips
// decode and channels run), or, should even that fail, no mixer at all. Clips share it, so
// the mixer stays open until the last clip is gone. Main thread only.
class AudioDevice : public std::enable_shared_from_this<AudioDevice> {
  public:
    enum class Kind { Device, Dummy, None };
    static constexpr int kChannels = 32;

    // Never fails: falls back to the dummy driver, then to no mixer, logging one line. Without
    // `mixing` there is no mixer from the start (and so no mixing thread).
    static std::shared_ptr<AudioDevice> Open(bool headless, bool mixing = true);

    struct Key {
      private:
        friend class AudioDevice;
        Key() = default;
    };
    explicit AudioDevice(Key) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Kind kind() const { return kind_; }
    // SDL's name of the audio driver in use; empty without a mixer.
    const std::string& driver() const { return driver_; }

    // Reads a sound file into the output format; throws ContentError naming the file.
    std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file,
                                      const std::string& encoded);

    // Starts `clip` on a free channel and returns it, or -1 when there is no mixer or every
    // channel is taken. The channel is the caller's until Release.
    int Start(const AudioClip& clip, bool loop, float volume);
    void Release(int channel);
    void Pause(int channel);
    void Resume(int channel);
    void SetVolume(int channel, float volume);
    // The mixer's volume of the channel, 0 to 1.
    float Volume(int channel) const;
    // Whether the mixer is still sounding the channel (a one-shot may end before the clock).
    bool Sounding(int channel) const;
    int channelsInUse() const;

  private:
    bool TryOpen(const char* driver, std::string& error);
    bool Owned(int channel) const;

    Kind kind_ = Kind::None;
    std::string driver_;
    std::vector<bool> taken_;
};

}  // namespace engine
