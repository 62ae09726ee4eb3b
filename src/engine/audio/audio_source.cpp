/*
 * Lets a game object play one sound at a time by holding the id of a voice in the AudioSystem.
 * Loop and volume are kept here as well as in the voice, so they can be set before Play and carry
 * over to the next one. The system is looked up again for each call, so a source outliving it or
 * existing without it does no harm.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace engine {

namespace {

AudioSystem* System() {
    return Engine::HasCurrent() ? AudioSystem::Find(Engine::Current()) : nullptr;
}

}  // namespace

AudioSource::~AudioSource() {
    // A source that never woke gets no OnDisable; its sound still ends with it.
    Stop();
}

void AudioSource::Fields(FieldTable& t) {
    // Loop and volume go through their setters, so a volume from content is clamped too.
    t.Add("clip", &AudioSource::clip)
        .Add("loop", &AudioSource::SetLoop)
        .Add("volume", &AudioSource::SetVolume)
        .Add("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* system = System(); system && voice_) {
        system->SetLoop(voice_, loop);
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0F, 1.0F);
    if (AudioSystem* system = System(); system && voice_) {
        system->SetVolume(voice_, volume_);
    }
}

void AudioSource::Play() {
    AudioSystem* system = System();
    if (!system) {
        // Warns once per source, as Play may be called often.
        if (!warnedNoSystem_) {
            warnedNoSystem_ = true;
            Debug::LogWarning("AudioSource on \"" + name() + "\": no audio system; not playing");
        }
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on \"" + name() + "\" is inactive; not playing");
        return;
    }
    // The old voice must end first: once voice_ is overwritten nothing here could stop it. An id
    // of 0 matches no voice.
    system->Stop(voice_);
    voice_ = system->Play(clip, loop_, volume_);
}

void AudioSource::Pause() {
    if (AudioSystem* system = System()) {
        system->Pause(voice_);
    }
}

void AudioSource::UnPause() {
    if (AudioSystem* system = System()) {
        system->Resume(voice_);
    }
}

void AudioSource::Stop() {
    if (voice_ == 0) {
        return;
    }
    if (AudioSystem* system = System()) {
        system->Stop(voice_);
    }
    // Cleared even when the system is gone, so a later Stop returns at once.
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = System();
    // voice_ may still name a one-shot that has ended. Ids are not reused, so the lookup finds
    // nothing and the answer is false.
    return system && system->IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
    AudioSystem* system = System();
    return system && system->IsPaused(voice_);
}

double AudioSource::time() const {
    AudioSystem* system = System();
    return system ? system->Time(voice_) : 0.0;
}

void AudioSource::OnEnable() {
    // Runs at each enabling, so a source switched off and on again starts from the beginning.
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
