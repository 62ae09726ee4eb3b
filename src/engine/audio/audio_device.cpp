/*
 * Opens SDL_mixer's output, turns encoded sound files into clips and lends mixer channels to
 * callers. Open settles kind_ through up to two TryOpen calls, and Decode and Start later choose
 * their path by it. taken_ records which channels are lent out; it is filled only when a mixer
 * opens, so without one the channel methods find nothing owned and do nothing. A caller holds the
 * channel from Start until Release, even after the sound has run out. A clip decoded through the
 * mixer shares ownership of the device, so its chunk is freed before the mixer closes.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_impl.h"
#include "engine/audio/ogg_vorbis_length.h"
#include "engine/audio/sound_library_log.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

// Scales 0..1 to the mixer's whole steps of 0 to 128: 0.5 gives 64, 0.3 gives 38 (from 38.4), and
// 1.7 is clamped to 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME));
}

int BytesPerSample(Uint16 format) {
    return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}

// The mixer converts a file into a buffer sized for the conversion's widest step (a 22 kHz
// mono file takes several times its decoded length) and keeps all of it with the clip.
void TrimToLength(Mix_Chunk& chunk) {
    // Zero in allocated means the chunk does not own its buffer, so it must not be resized. An
    // empty chunk is left alone too, as a realloc to zero bytes could free the buffer.
    if (chunk.allocated == 0 || chunk.abuf == nullptr || chunk.alen == 0) {
        return;
    }
    // The mixer frees what it allocated with SDL_free, so SDL's allocator must shrink it.
    if (void* trimmed = SDL_realloc(chunk.abuf, chunk.alen)) {
        // The block may have moved. If the realloc fails, the old block is still valid and the
        // chunk simply keeps it.
        chunk.abuf = static_cast<Uint8*>(trimmed);
    }
}

}  // namespace

// kind_ starts as None and changes only after a successful TryOpen, so the early return and the
// last one both hand out a usable device without a mixer.
std::shared_ptr<AudioDevice> AudioDevice::Open(bool headless, bool mixing) {
    auto device = std::make_shared<AudioDevice>(Key{});
    if (!mixing) {
        return device;
    }
    std::string error;
    // Done before SDL's audio starts, so that messages from a failing start already reach the log.
    RouteSoundLibraryMessages();
    if (!headless) {
        if (device->TryOpen(nullptr, error)) {
            device->kind_ = Kind::Device;
            return device;
        }
        Debug::LogWarning("audio: no sound device (" + error + "); the game runs silent");
    }
    std::string dummyError;
    if (device->TryOpen("dummy", dummyError)) {
        device->kind_ = Kind::Dummy;
        return device;
    }
    Debug::LogWarning("audio: SDL's dummy audio driver did not start either (" + dummyError +
                      "); sounds keep their timing, read from WAV and Ogg Vorbis files");
    return device;
}

// On failure nothing stays open, so Open can call it again with another driver. A null driver
// leaves the choice to SDL.
bool AudioDevice::TryOpen(const char* driver, std::string& error) {
    if (driver) {
        // Above SDL_AUDIODRIVER from the environment: headless means no device, always.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The driver is picked during the init above; left in place, the override would also bind
    // later starts of SDL's audio.
    if (driver) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initialised != 0) {
        error = SDL_GetError();
        return false;
    }
    // The final 0 allows no deviation from the requested format: SDL converts for the hardware,
    // and decoded clips keep one known layout.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Not fatal: WAV files still decode, so the device opens all the same.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Debug::LogWarning(std::string("audio: OGG files cannot be decoded (") + Mix_GetError() +
                          ")");
    }
    Mix_AllocateChannels(kChannels);
    // One flag for each mixer channel, so an index into taken_ is also the channel number.
    taken_.assign(kChannels, false);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    return true;
}

AudioDevice::~AudioDevice() {
    // None means that no TryOpen succeeded, so there is no mixer or subsystem to close.
    if (kind_ == Kind::None) {
        return;
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Owned(channel)) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> AudioDevice::Decode(const std::filesystem::path& file,
                                               const std::string& encoded) {
    // The stream reads straight from the caller's bytes without copying them, so it must be
    // finished with before this call returns.
    SDL_RWops* in = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    if (!in) {
        throw ContentError(file.string() + ": cannot be read (" + SDL_GetError() + ")");
    }
    auto impl = std::make_unique<AudioClip::Impl>();
    std::int64_t bytes = 0;
    int frameBytes = 1;
    // The mixer plays what it can of a file cut short, without a word; refused here instead.
    std::optional<SoundLength> oggLength;
    if (encoded.starts_with("OggS")) {
        oggLength = ReadOggVorbisLength(encoded);
        if (!oggLength) {
            // Closed by hand, since no loader has taken over the stream yet.
            SDL_RWclose(in);
            throw ContentError(file.string() +
                               ": not a sound that can be decoded (not a whole "
                               "Ogg Vorbis file)");
        }
    }
    if (kind_ != Kind::None) {
        // The 1 hands the stream to the mixer, which closes it on failure as well.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(in, 1);
        if (!chunk) {
            throw ContentError(file.string() + ": not a sound that can be decoded (" +
                               Mix_GetError() + ")");
        }
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        TrimToLength(*chunk);
        // Needs a device already held by a shared_ptr, which Open ensures. Set before the chunk,
        // so the two are released together if a later step throws.
        impl->device = shared_from_this();
        impl->chunk = chunk;
        impl->frequency = frequency;
        impl->channels = channels;
        bytes = chunk->alen;
        frameBytes = BytesPerSample(format) * channels;
    } else if (oggLength) {
        // Without a mixer only the length matters, which the file's pages tell.
        SDL_RWclose(in);
        impl->frequency = oggLength->frequency;
        impl->channels = oggLength->channels;
        bytes = oggLength->frames;  // frames, at one "byte" each
    } else {
        // SDL itself reads WAV files.
        SDL_AudioSpec wav{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(in, 1, &wav, &buffer, &length)) {
            throw ContentError(file.string() + ": not a sound that can be decoded (" +
                               SDL_GetError() + ")");
        }
        // Only the format and byte count are wanted here; with no mixer the samples would never be
        // played.
        SDL_FreeWAV(buffer);
        impl->frequency = wav.freq;
        impl->channels = wav.channels;
        bytes = length;
        frameBytes = BytesPerSample(wav.format) * wav.channels;
    }
    // For 16-bit stereo a frame is 2 * 2 = 4 bytes, so 176400 bytes make 44100 frames, one second
    // at 44100 Hz.
    impl->frames = frameBytes > 0 ? bytes / frameBytes : 0;
    // Keeps a clip's length above zero: the length divides by frequency, and looping voices take a
    // remainder by the length.
    if (impl->frames <= 0 || impl->frequency <= 0) {
        throw ContentError(file.string() + ": holds no sound");
    }
    return std::make_shared<AudioClip>(std::move(impl));
}

// False for -1, so callers may pass the channel of an unheard voice without checking it.
bool AudioDevice::Owned(int channel) const {
    return channel >= 0 && channel < static_cast<int>(taken_.size()) &&
           taken_[static_cast<std::size_t>(channel)];
}

// Takes the lowest free channel. One whose one-shot has ended still counts as taken until it is
// released.
int AudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
    if (kind_ == Kind::None || !clip.impl().chunk) {
        return -1;
    }
    for (int channel = 0; channel < static_cast<int>(taken_.size()); ++channel) {
        if (taken_[static_cast<std::size_t>(channel)]) {
            continue;
        }
        // Set before playing, or the first samples would sound at the level left by the channel's
        // last holder.
        Mix_Volume(channel, MixerVolume(volume));
        // The mixer counts extra rounds: -1 repeats without end, 0 plays once.
        if (Mix_PlayChannel(channel, clip.impl().chunk, loop ? -1 : 0) < 0) {
            Debug::LogWarning(std::string("audio: a channel did not start (") + Mix_GetError() +
                              ")");
            return -1;
        }
        // Marked only after a successful start, so a failed one leaves the channel free.
        taken_[static_cast<std::size_t>(channel)] = true;
        return channel;
    }
    return -1;
}

void AudioDevice::Release(int channel) {
    if (Owned(channel)) {
        Mix_HaltChannel(channel);
        taken_[static_cast<std::size_t>(channel)] = false;
    }
}

void AudioDevice::Pause(int channel) {
    if (Owned(channel)) {
        Mix_Pause(channel);
    }
}

void AudioDevice::Resume(int channel) {
    if (Owned(channel)) {
        Mix_Resume(channel);
    }
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (Owned(channel)) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

float AudioDevice::Volume(int channel) const {
    if (!Owned(channel)) {
        return 0;
    }
    // Passing -1 reads the volume without changing it. The result carries the rounding: 0.3 comes
    // back as 38 / 128, about 0.297.
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

bool AudioDevice::Sounding(int channel) const {
    // A paused channel still counts as playing to the mixer, so this stays true during a pause.
    return Owned(channel) && Mix_Playing(channel) != 0;
}

int AudioDevice::channelsInUse() const {
    return static_cast<int>(std::count(taken_.begin(), taken_.end(), true));
}

}  // namespace engine
