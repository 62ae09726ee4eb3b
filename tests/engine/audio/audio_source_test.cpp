/*
 * Plays, pauses, loops, mutes and tears down audio sources on a headless engine, then compares
 * what the source says with the audio system's voice and channel counts. Positions are checked
 * after counted steps of 0.02 s, so 24 steps stand for 0.48 s of sound. The fixture's Clip
 * installs the audio system before it loads a tone, and a source made without it finds no system
 * until audio() is called. A test therefore takes its clip first, then the source, then calls Play
 * and steps.
 */
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/audio_components.h"
#include "engine/core/engine.h"

namespace audio_test {
namespace {

using engine::AudioSource;

// Far below the 0.02 s of one step, so a position that is a step early or late cannot pass.
constexpr double kTolerance = 1e-6;

class AudioSourceTest : public AudioFixture {};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthThenStops) {
    AudioSource& source = Source(Clip("Beep", 0.5));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.0, kTolerance);
    // 24 steps reach 0.48 s, just short of the clip's 0.5 s. The two steps after them go to 0.52
    // s, so neither check sits on the exact end, where rounding could decide it.
    Step(24);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.48, kTolerance);
    Step(2);
    EXPECT_FALSE(source.isPlaying());
    // A sound that ran out reads position 0, not its length, and has given back both its voice and
    // its channel.
    EXPECT_NEAR(source.time(), 0.0, kTolerance);
    EXPECT_EQ(audio().voiceCount(), 0);
    EXPECT_EQ(audio().channelsInUse(), 0);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource& source = Source(Clip("Hum", 0.3), true);
    source.Play();
    // 50 steps are 1.0 s. Three rounds of 0.3 s use up 0.9 s, which leaves the position 0.1 s into
    // the fourth.
    Step(50);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1, 1e-9);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.0, kTolerance);
    // Stop has already shown its effect without a step; this one makes sure the loop does not
    // start again and the channel is free.
    Step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio().channelsInUse(), 0);
}

TEST_F(AudioSourceTest, LoopSwitchedOffEndsAtTheClipsEnd) {
    AudioSource& source = Source(Clip("Hum", 0.3), true);
    source.Play();
    Step(20);  // 0.4 s: second time round, at 0.1
    source.SetLoop(false);
    // Nine steps bring this round to 0.28 s, still sounding; two more pass 0.3 s. Switching the
    // loop off lets the current round finish instead of cutting it.
    Step(9);
    EXPECT_TRUE(source.isPlaying());
    Step(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseResumes) {
    AudioSource& source = Source(Clip("Beep", 0.5));
    source.Play();
    Step(10);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // 40 steps are 0.8 s, longer than the whole clip, so a clock that ran on through the pause
    // would have ended the sound.
    Step(40);
    EXPECT_NEAR(source.time(), 0.2, kTolerance);
    EXPECT_TRUE(source.isPaused());
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    // 10 steps before the pause and 14 after it make 24, hence 0.48 s: the paused time counts for
    // nothing.
    Step(14);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.48, kTolerance);
    Step(2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource& source = Source(Clip("Beep", 0.5));
    source.Play();
    Step(20);
    source.Play();
    EXPECT_NEAR(source.time(), 0.0, kTolerance);
    // 40 steps in all would be 0.8 s, past the clip's end. Still playing at 0.4 s shows that the
    // second Play began afresh, and the counts of 1 show that it replaced the first voice rather
    // than adding another.
    Step(20);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4, kTolerance);
    EXPECT_EQ(audio().voiceCount(), 1);
    EXPECT_EQ(audio().channelsInUse(), 1);
}

TEST_F(AudioSourceTest, PauseAndUnPauseOfAStoppedSourceDoNothing) {
    AudioSource& source = Source(Clip("Beep", 0.5));
    // With nothing playing, Pause must not leave the source marked as paused, and UnPause must not
    // start it.
    source.Pause();
    source.UnPause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingChannelAtOnce) {
    AudioSource& source = Source(Clip("Beep", 0.5));
    source.SetVolume(0.25F);
    source.Play();
    auto info = audio().Inspect(source.voice());
    ASSERT_TRUE(info.has_value());
    // A voice without a mixer channel reports -1, and then there would be no channel volume to
    // compare.
    ASSERT_GE(info->channel, 0);
    EXPECT_NEAR(info->channelVolume, 0.25F, 0.01F);

    struct Case {
        float set;
        float expected;
    };
    // Values outside 0 to 1 are pulled to the nearer end: 2.0 becomes 1.0 and -1.0 becomes 0.0.
    // Ending on 0.75 shows that a voice turned down to nothing can be raised again without another
    // Play. The channel's volume gets a wider margin than the two stored values.
    for (Case c : {Case{0.5F, 0.5F}, Case{2.0F, 1.0F}, Case{-1.0F, 0.0F}, Case{0.75F, 0.75F}}) {
        source.SetVolume(c.set);
        EXPECT_FLOAT_EQ(source.volume(), c.expected) << c.set;
        info = audio().Inspect(source.voice());
        ASSERT_TRUE(info.has_value());
        EXPECT_FLOAT_EQ(info->volume, c.expected) << c.set;
        EXPECT_NEAR(info->channelVolume, c.expected, 0.01F) << c.set;
    }
}

TEST_F(AudioSourceTest, DestroyedOrDisabledSourceStopsItsSound) {
    auto clip = Clip("Hum", 0.3);
    // All three loop, so the 0.3 s clip cannot simply run out and hide a source that failed to
    // stop.
    AudioSource& destroyed = Source(clip, true);
    AudioSource& disabled = Source(clip, true);
    AudioSource& objectOff = Source(clip, true);
    for (AudioSource* s : {&destroyed, &disabled, &objectOff}) {
        s->Play();
    }
    EXPECT_EQ(audio().channelsInUse(), 3);
    engine::Destroy(destroyed.gameObject());
    disabled.SetEnabled(false);
    objectOff.gameObject().SetActive(false);
    // The step lets the removal take effect. After it the destroyed source is not read through its
    // reference, since the object may be gone; the counts of 0 cover it.
    Step();
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_FALSE(objectOff.isPlaying());
    EXPECT_EQ(audio().voiceCount(), 0);
    EXPECT_EQ(audio().channelsInUse(), 0);
}

TEST_F(AudioSourceTest, SourceWithoutClipDoesNotPlay) {
    AudioSource& source = Source(nullptr);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    Step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio().voiceCount(), 0);
}

TEST_F(AudioSourceTest, TimeScaleZeroDoesNotStopThePlayingClock) {
    AudioSource& source = Source(Clip("Beep", 0.5));
    // Scale 0 freezes game time, but the sound's clock goes on: 15 steps still give 0.3 s, and 26
    // steps pass the 0.5 s end.
    engine().time().SetTimeScale(0);
    double gameTime = engine().time().time();
    source.Play();
    Step(15);
    EXPECT_NEAR(source.time(), 0.3, kTolerance);
    EXPECT_DOUBLE_EQ(engine().time().time(), gameTime);
    Step(11);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ContentSetsTheFieldsAndPlayOnAwakeStarts) {
    // The component type has to be registered before the scene loads, because the scene's JSON
    // names it as "AudioSource".
    engine::RegisterAudioComponents(engine().components());
    auto clip = Clip("Pond", 0.3);
    Asset("Scenes/Pond.json", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "Sfx/Pond",
            "loop": true, "volume": 0.5, "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "Sfx/Pond"}]}
    ]})");
    std::string error;
    ASSERT_TRUE(engine().scenes().LoadNow("Pond", &error)) << error;
    auto* music = engine::FindGameObject("Music")->GetComponent<AudioSource>();
    auto* quiet = engine::FindGameObject("Quiet")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(quiet, nullptr);
    // Both sides are the same object: the scene's path "Sfx/Pond" leads to the clip already loaded
    // above.
    EXPECT_EQ(music->clip, clip);
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.5F);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->playOnAwake);
    EXPECT_FALSE(quiet->isPlaying());
    // 1.0 s is more than three rounds of the 0.3 s clip, so only a loop taken from the content is
    // still playing.
    Step(50);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemASourceWarnsOnceAndStaysSilent) {
    // Built by hand, as Clip would install the audio system this test has to do without. Two calls
    // to Play must leave one warning.
    auto& source = world().CreateObject("Speaker").AddComponent<AudioSource>();
    source.Play();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log().Count("AudioSource on \"Speaker\": no audio system; not playing"), 1U);
}

// A hidden window or page: game time stands still and every sound rests where it is, and both
// go on when it shows again; a sound the game paused itself stays paused.
TEST_F(AudioSourceTest, AHiddenWindowRestsTheSoundAndTheGameTimeWhereTheyAre) {
    AudioSource& source = Source(Clip("Beep", 0.5));
    source.Play();
    Step(10);
    const double gameTime = engine().time().time();
    engine().time().SetHidden(true);
    // Hidden for 0.8 s, longer than the clip, yet both clocks must read what they did before.
    Step(40);
    EXPECT_NEAR(engine().time().time(), gameTime, kTolerance);
    EXPECT_NEAR(source.time(), 0.2, kTolerance);
    EXPECT_TRUE(source.isPlaying()) << "the game still counts it as playing";
    // Pausing and resuming while hidden must leave the sound ready to go on from 0.2 s once the
    // window shows; the 14 steps below then reach 0.48 s.
    source.Pause();
    source.UnPause();
    engine().time().SetHidden(false);
    Step(14);
    EXPECT_NEAR(source.time(), 0.48, kTolerance);
    // This time the game's own pause comes before hiding. If showing the window resumed the sound,
    // the 10 steps would carry it past 0.5 s and it would no longer be paused at 0.48 s.
    source.Pause();
    engine().time().SetHidden(true);
    Step(2);
    engine().time().SetHidden(false);
    Step(10);
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 0.48, kTolerance);
}

}  // namespace
}  // namespace audio_test
