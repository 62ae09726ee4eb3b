#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"
#include "support/wav_bytes.h"

namespace audio_test {

// A headless engine with the audio system installed on SDL's dummy driver.
class AudioFixture : public testing_support::EngineFixture {
  protected:
    engine::AudioSystem& audio() { return engine::AudioSystem::Install(engine(), true); }

    // Writes a tone of `seconds` as Resources/Sfx/<name>.wav and loads it.
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
        audio();
        Asset("Resources/Sfx/" + name + ".wav", WavBytes(Tone(seconds)));
        return engine().resources().Get<engine::AudioClip>("Sfx/" + name);
    }

    engine::AudioSource& Source(std::shared_ptr<engine::AudioClip> clip, bool loop = false) {
        auto& source = world().CreateObject("Speaker").AddComponent<engine::AudioSource>();
        source.clip = std::move(clip);
        source.SetLoop(loop);
        return source;
    }
};

}  // namespace audio_test
