#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "frame/base_manager.h"

// The background music (one looping track) and the sound effects, each effect on its own
// source that goes once it has finished. Volumes are 0 to 1; the settings switch them between
// full and silent.
class MusicMgr : public BaseManager<MusicMgr> {
  public:
    using SourceCallback = std::function<void(engine::AudioSource*)>;

    MusicMgr();

    void PlayBkMusic(const std::string& name);
    void PauseBKMusic();
    void StopBKMusic();
    void ChangeBKValue(float v);

    void PlaySound(const std::string& name, bool isLoop, SourceCallback callBack = {});
    // The effect plays at soundVolume times `volume`.
    void PlaySound(const std::string& name, bool isLoop, float volume, SourceCallback callBack);
    void ChangeSoundValue(float value);
    void StopSound(engine::AudioSource* source);

    float BkVolume() const { return bgmVolume; }
    float SoundVolume() const { return soundVolume; }
    std::size_t SoundCount() const { return soundList.size(); }
    engine::AudioSource* BkSource() const { return bgmSource.get(); }

  private:
    void CleanUp();
    engine::GameObject& SoundObject();

    engine::Ref<engine::AudioSource> bgmSource;
    float bgmVolume = 1;
    engine::Ref<engine::GameObject> soundObj;
    std::vector<engine::Ref<engine::AudioSource>> soundList;
    float soundVolume = 1;
};
