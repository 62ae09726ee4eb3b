/*
 * Keeps the playing voices and moves their positions by the engine's clock, while the AudioDevice
 * makes them heard if it has a channel to spare. Play adds a voice to voices_, and Advance, hooked
 * to the input phase, moves it on and removes it when a one-shot's length has passed. The clock,
 * not the mixer, decides when a voice ends, so unheard voices behave like heard ones. Callers hold
 * only ids, and an id whose voice is gone is ignored or answered with false, zero or nothing.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem& AudioSystem::Install(Engine& engine, bool headless, bool mixing) {
    if (AudioSystem* installed = Find(engine)) {
        return *installed;
    }
    return engine.services().Provide(
        std::make_unique<AudioSystem>(Key{}, engine, headless, mixing));
}

AudioSystem* AudioSystem::Find(Engine& engine) {
    return engine.services().Find<AudioSystem>();
}

AudioSystem::AudioSystem(Key, Engine& engine, bool headless, bool mixing)
    : engine_(engine), device_(AudioDevice::Open(headless, mixing)) {
    // The loader holds its own share of the device, but only a reference to the resource store it
    // is registered with.
    auto load = [device = device_, &store = engine.resources()](const std::filesystem::path& file,
                                                                const std::string&) {
        auto bytes = store.Read(file);
        if (!bytes) {
            throw ContentError(file.string() + ": cannot be read");
        }
        return device->Decode(file, *bytes);
    };
    engine.resources().RegisterLoader("wav", load);
    engine.resources().RegisterLoader("ogg", load);
    // Starts the measure at installation, so the first Advance does not count time that passed
    // before it.
    lastClock_ = engine.time().unscaledTime();
    hook_ = engine.AddHook(Phase::Input, [this] { Advance(); });
}

AudioSystem::~AudioSystem() {
    // The hook captures this, so it must be gone before the members are.
    engine_.RemoveHook(hook_);
    for (auto& [id, voice] : voices_) {
        // Clips still held elsewhere can keep the device open after this system, so their channels
        // are silenced and returned here.
        device_->Release(voice.channel);
    }
}

bool AudioSystem::hasDevice() const {
    return device_->kind() == AudioDevice::Kind::Device;
}

const std::string& AudioSystem::driver() const {
    return device_->driver();
}

int AudioSystem::channelsInUse() const {
    return device_->channelsInUse();
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioSystem::Voice* AudioSystem::FindVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioSystem::VoiceId AudioSystem::Play(std::shared_ptr<AudioClip> clip, bool loop, float volume) {
    if (!clip) {
        return 0;
    }
    Voice voice;
    voice.volume = std::clamp(volume, 0.0F, 1.0F);
    voice.loop = loop;
    // Lets Advance tell a voice started in the current frame from an older one.
    voice.startFrame = engine_.time().frameCount();
    // A result of -1 is no failure: the voice is still kept and timed, only unheard.
    voice.channel = device_->Start(*clip, loop, voice.volume);
    if (voice.channel < 0 && device_->kind() != AudioDevice::Kind::None && !warnedChannels_) {
        warnedChannels_ = true;
        Debug::LogWarning("audio: all " + std::to_string(AudioDevice::kChannels) +
                          " channels are in use; further sounds play unheard");
    }
    voice.clip = std::move(clip);
    // Ids start at 1 and only count up, so 0 can mean none and an old id does not come to name a
    // newer voice.
    VoiceId id = nextVoice_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void AudioSystem::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        device_->Release(it->second.channel);
        voices_.erase(it);
    }
}

void AudioSystem::Pause(VoiceId voice) {
    if (Voice* v = FindVoice(voice); v && !v->paused) {
        v->paused = true;
        device_->Pause(v->channel);
    }
}

void AudioSystem::Resume(VoiceId voice) {
    if (Voice* v = FindVoice(voice); v && v->paused) {
        v->paused = false;
        // While resting, only the flag is cleared; Rest(false) then resumes the channel along with
        // the others.
        if (!resting_) {
            device_->Resume(v->channel);
        }
    }
}

void AudioSystem::Rest(bool rest) {
    resting_ = rest;
    for (auto& [id, v] : voices_) {
        // A voice the game paused itself is passed over both ways, so coming back from hidden does
        // not start it again.
        if (!v.paused) {
            if (rest) {
                device_->Pause(v.channel);
            } else {
                device_->Resume(v.channel);
            }
        }
    }
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = FindVoice(voice)) {
        v->volume = std::clamp(volume, 0.0F, 1.0F);
        device_->SetVolume(v->channel, v->volume);
    }
}

void AudioSystem::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = FindVoice(voice)) {
        // The mixer's channel is not told. Advance reads the flag at the clip's end: switched off,
        // it releases the channel and so halts the mixer's loop; switched on, it starts the
        // channel again if that has stopped.
        v->loop = loop;
    }
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v && !v->paused;
}

bool AudioSystem::IsPaused(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v && v->paused;
}

double AudioSystem::Time(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v ? v->time : 0.0;
}

std::optional<AudioSystem::VoiceInfo> AudioSystem::Inspect(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    if (!v) {
        return std::nullopt;
    }
    return VoiceInfo{v->time,   v->paused,  v->loop,
                     v->volume, v->channel, device_->Volume(v->channel)};
}

void AudioSystem::Advance() {
    // Differences of the running clock, not the frame's float delta, so that positions do
    // not drift from the clock over a long piece of music.
    double now = engine_.time().unscaledTime();
    double elapsed = now - lastClock_;
    // Moved on even while resting, so the hidden time is dropped rather than added in one jump on
    // return.
    lastClock_ = now;
    // Acts only when the hidden state changes, not on each hidden frame.
    if (engine_.time().hidden() != resting_) {
        Rest(engine_.time().hidden());
    }
    if (resting_) {
        return;  // what rests keeps its place
    }
    std::int64_t frame = engine_.time().frameCount();
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A voice started this frame has not sounded for a whole frame yet.
        if (v.paused || v.startFrame >= frame) {
            ++it;
            continue;
        }
        double length = v.clip->length();
        v.time += elapsed;
        if (v.time < length) {
            ++it;
        } else if (v.loop) {
            // Keeps the overshoot, so loops stay in step with the clock: 2.3 s into a 2 s clip
            // becomes 0.3. A long frame may cover several rounds: 5 s becomes 1.
            v.time = std::fmod(v.time, length);
            // Looping was switched on after a one-shot start: the mixer has stopped.
            if (v.channel >= 0 && !device_->Sounding(v.channel)) {
                // The finished channel still counts as taken, so it is given back before asking
                // for another. If none starts, the voice goes on unheard with -1.
                device_->Release(v.channel);
                v.channel = device_->Start(*v.clip, true, v.volume);
            }
            ++it;
        } else {
            device_->Release(v.channel);
            // Erasing yields the next voice, so this branch must not step the iterator itself.
            it = voices_.erase(it);
        }
    }
}

}  // namespace engine
