/*
 * Plays one background track and a list of sound effects, all loaded through ResMgr. A play
 * request only starts the load; the source gets its clip and starts in the callback, in a later
 * frame. Both scene objects are made on first use and kept across scene changes. The effects'
 * sources share one object and are tracked in soundList, which a per-frame step prunes of those
 * that have ended.
 */
#include "frame/music_mgr.h"

#include "engine/core/log.h"
#include "frame/mono_mgr.h"
#include "frame/res_mgr.h"

namespace {

// Why a sound is not heard: a damaged file has said why once when it failed to load.
void WarnMissing(const std::string& path) {
    engine::Debug::LogWarning("no sound clip \"" + path + "\": it is not played");
}

}  // namespace

MusicMgr::MusicMgr() {
    // The manager is not a component and has no Update of its own, so MonoMgr drives CleanUp each
    // frame.
    MonoMgr::Instance().AddUpdateListener(engine::Action(this, &MusicMgr::CleanUp));
    engine::Engine::Current().time().SetTargetFrameRate(60);
}

void MusicMgr::PlayBkMusic(const std::string& name) {
    if (!bgmSource) {
        auto& object = engine::CreateGameObject("BkMusic");
        engine::DontDestroyOnLoad(object);
        bgmSource = &object.AddComponent<engine::AudioSource>();
    }
    ResMgr::Instance().LoadAsync<engine::AudioClip>(
        "Music/BK/" + name, [this, name](std::shared_ptr<engine::AudioClip> clip) {
            // The source can be destroyed while the clip loads; its Ref then reads as empty and
            // the track is dropped.
            if (!bgmSource) {
                return;
            }
            // A missing track leaves the source without one: the music stops.
            if (!clip) {
                WarnMissing("Music/BK/" + name);
            }
            bgmSource->clip = std::move(clip);
            bgmSource->SetLoop(true);
            // Read now, not at the request, so a volume changed during the load counts.
            bgmSource->SetVolume(bgmVolume);
            bgmSource->Play();
        });
}

void MusicMgr::PauseBKMusic() {
    if (bgmSource) {
        bgmSource->Pause();
    }
}

void MusicMgr::StopBKMusic() {
    if (bgmSource) {
        bgmSource->Stop();
    }
}

void MusicMgr::ChangeBKValue(float v) {
    bgmVolume = v;
    if (bgmSource) {
        bgmSource->SetVolume(v);
    }
}

engine::GameObject& MusicMgr::SoundObject() {
    if (!soundObj) {
        auto& object = engine::CreateGameObject("Sound");
        engine::DontDestroyOnLoad(object);
        soundObj = &object;
    }
    return *soundObj;
}

void MusicMgr::PlaySound(const std::string& name, bool isLoop, SourceCallback callBack) {
    PlaySound(name, isLoop, 1.0F, std::move(callBack));
}

void MusicMgr::PlaySound(const std::string& name, bool isLoop, float volume,
                         SourceCallback callBack) {
    // Makes the object at the request; the callback asks again in case it was destroyed meanwhile.
    SoundObject();
    ResMgr::Instance().LoadAsync<engine::AudioClip>(
        "Music/Sound/" + name,
        [this, name, isLoop, volume, callBack](std::shared_ptr<engine::AudioClip> clip) {
            if (!clip) {
                WarnMissing("Music/Sound/" + name);
            }
            auto& source = SoundObject().AddComponent<engine::AudioSource>();
            source.clip = std::move(clip);
            source.SetLoop(isLoop);
            // With soundVolume 0.5 and `volume` 0.8 the effect plays at 0.4.
            source.SetVolume(soundVolume * volume);
            source.Play();
            soundList.emplace_back(&source);
            if (callBack) {
                callBack(&source);
            }
        });
}

void MusicMgr::ChangeSoundValue(float value) {
    soundVolume = value;
    for (auto& source : soundList) {
        if (source) {
            source->SetVolume(value);
        }
    }
}

void MusicMgr::StopSound(engine::AudioSource* source) {
    for (auto it = soundList.begin(); it != soundList.end(); ++it) {
        // An entry whose source was destroyed yields null, so without the second test a null
        // argument would match it and be dereferenced.
        if (it->get() == source && source) {
            soundList.erase(it);
            source->Stop();
            engine::Destroy(*source);
            return;
        }
    }
}

void MusicMgr::CleanUp() {
    // Walks backwards because erasing shifts only later entries, which are already checked:
    // erasing index 1 of 3 moves the last to 1, and the walk goes on at 0.
    for (auto i = soundList.size(); i-- > 0;) {
        engine::AudioSource* source = soundList[i].get();
        if (!source) {
            soundList.erase(soundList.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!source->isPlaying()) {
            engine::Destroy(*source);
            soundList.erase(soundList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
