/*
 * Plays background tracks and effects through the MusicMgr singleton and checks which sources
 * exist, what they play and how loud. The fixture writes generated sounds as assets, installs the
 * audio system and loads scene A before a test body runs. Requests are followed by a few steps,
 * since a source is looked at only after the frames in which its clip can arrive.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "frame/music_mgr.h"
#include "support/engine_fixture.h"
#include "support/wav_bytes.h"

namespace {

class Music : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        using audio_test::OggBytes;
        using audio_test::Tone;
        Asset("Scenes/A.json", R"({"objects": []})");
        Asset("Scenes/B.json", R"({"objects": []})");
        // The lengths matter to the tests: 3 s of stepping outlasts the 2 s track, and 0.2 s
        // outlasts the 0.1 s click.
        Asset("Resources/Music/BK/BGM.ogg", OggBytes(Tone(1.0)));
        Asset("Resources/Music/BK/BGM_Main.ogg", OggBytes(Tone(2.0)));
        Asset("Resources/Music/Sound/ClickUI.ogg", OggBytes(Tone(0.1)));
        Asset("Resources/Music/Sound/FrogJump.ogg", OggBytes(Tone(0.3)));
        // Cut short, as a broken download leaves it.
        std::string splash = OggBytes(Tone(0.5));
        // Half of the bytes still make a file that is found, so this reaches the decoder and fails
        // there, unlike a name with no file.
        Asset("Resources/Music/Sound/WaterSplash.ogg", splash.substr(0, splash.size() / 2));
        engine::AudioSystem::Install(engine(), true);
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
    MusicMgr& music() { return MusicMgr::Instance(); }

    // Returns the source given to the callback, or null if none came within two steps. The
    // callback writes to a local of this call, so it has to run before the return.
    engine::AudioSource* Play(const std::string& name, bool loop, float volume = 1) {
        engine::AudioSource* started = nullptr;
        music().PlaySound(name, loop, volume, [&](engine::AudioSource* s) { started = s; });
        Step(2);
        return started;
    }
};

TEST_F(Music, BeforeAnyTrackOnlyTheVolumeIsKept) {
    music().PauseBKMusic();
    music().StopBKMusic();
    // The volume has no source to go to yet; the 0 must be kept and given to the source that BGM
    // creates below.
    music().ChangeBKValue(0);
    Step();
    EXPECT_EQ(world().Find("BkMusic"), nullptr);
    EXPECT_EQ(engine().time().targetFrameRate(), 60);
    music().PlayBkMusic("BGM");
    Step(2);
    engine::AudioSource* source = music().BkSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0);
}

TEST_F(Music, TheTrackLoopsAcrossScenesAndTheLastArrivalWins) {
    music().PlayBkMusic("BGM");
    // Asked for before any step, so both requests are pending together and the later one must end
    // up on the source.
    music().PlayBkMusic("BGM_Main");
    Step(2);
    engine::AudioSource* source = music().BkSource();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->resourcePath(), "Music/BK/BGM_Main");
    engine().scenes().LoadScene("B");
    StepSeconds(3);  // longer than the track: it loops
    // The same pointer after the scene change shows that the source was kept, not made again.
    EXPECT_EQ(music().BkSource(), source);
    EXPECT_TRUE(source->isPlaying());
    music().ChangeBKValue(0.5F);
    EXPECT_FLOAT_EQ(source->volume(), 0.5F);
    music().PauseBKMusic();
    EXPECT_FALSE(source->isPlaying());
    // A track that does not exist leaves the source without one: the music stops.
    music().PlayBkMusic("Nothing");
    Step(2);
    EXPECT_FALSE(source->clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log().Contains("no sound clip \"Music/BK/Nothing\": it is not played"));
}

TEST_F(Music, OneShotEffectsGoTheFrameAfterTheyEnd) {
    // Play passes a volume of 1, yet the source must start at 0: the general effect volume still
    // applies.
    music().ChangeSoundValue(0);
    engine::AudioSource* click = Play("ClickUI", false);
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->isPlaying()) << "silent, but playing";
    EXPECT_FLOAT_EQ(click->volume(), 0);
    EXPECT_EQ(music().SoundCount(), 1U);
    // The source is destroyed during the steps, so its end is read through a Ref and not through
    // the raw pointer.
    engine::Ref<engine::AudioSource> ref(click);
    StepSeconds(0.2);
    EXPECT_EQ(music().SoundCount(), 0U);
    EXPECT_FALSE(ref);
    EXPECT_NE(world().Find("Sound"), nullptr);
}

TEST_F(Music, ALoopingEffectStaysUntilStopped) {
    engine::AudioSource* loop = Play("ClickUI", true);
    ASSERT_NE(loop, nullptr);
    StepSeconds(1);
    EXPECT_EQ(music().SoundCount(), 1U);
    EXPECT_TRUE(loop->isPlaying());
    engine::Ref<engine::AudioSource> ref(loop);
    music().StopSound(loop);
    // The count drops at once, before any step; the source itself is checked as gone only after
    // the next one.
    EXPECT_EQ(music().SoundCount(), 0U);
    music().StopSound(loop);  // no longer tracked: nothing
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(Music, ChangingTheEffectVolumeSetsEverySourceExactly) {
    engine::AudioSource* jump = Play("FrogJump", false, 0.2F);
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->volume(), 0.2F);
    // The value replaces each source's own volume: 0.2 becomes 1, where scaling by 1 would leave
    // 0.2.
    music().ChangeSoundValue(1);
    EXPECT_FLOAT_EQ(jump->volume(), 1);
    EXPECT_FLOAT_EQ(music().SoundVolume(), 1);
}

TEST_F(Music, AMissingOrDamagedEffectIsASourceWithoutAClipGoneNextFrame) {
    struct Case {
        const char* name;
        const char* why;  // the line that says why, besides the warning of every play
    };
    const Case cases[] = {
        {"NoSuchSound", nullptr},
        {"WaterSplash", "WaterSplash.ogg: not a sound that can be decoded"},
    };
    for (const Case& c : cases) {
        log().Clear();
        bool delivered = false;
        // Both flags start opposite to what is expected, so only a callback that ran can make the
        // checks pass.
        bool hadClip = true;
        bool playing = true;
        music().PlaySound(c.name, false, [&](engine::AudioSource* s) {
            delivered = true;
            hadClip = static_cast<bool>(s->clip);
            playing = s->isPlaying();
        });
        Step(3);
        EXPECT_TRUE(delivered) << c.name;
        EXPECT_FALSE(hadClip) << c.name;
        EXPECT_FALSE(playing) << c.name;
        EXPECT_EQ(music().SoundCount(), 0U) << c.name;
        EXPECT_TRUE(log().Contains(std::string("no sound clip \"Music/Sound/") + c.name +
                                   "\": it is not played"))
            << c.name;
        if (c.why) {
            EXPECT_TRUE(log().Contains(c.why)) << c.name;
        }
    }
}

}  // namespace
