/*
 * Tests the audio system below the components: opening a driver, running without a device, sharing
 * a fixed number of channels among voices, and clips that outlive their engine. A voice keeps its
 * own clock whether or not it holds a channel, so timing is checked the same way in the silent
 * cases. Install returns the system already present when called again, so the two tests that ask
 * for a real device set the environment and call it with false before anything else installs one.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "support/env_scope.h"

namespace audio_test {
namespace {

using engine::AudioSource;
using engine::AudioSystem;

class AudioSystemTest : public AudioFixture {};

using testing_support::EnvScope;

TEST_F(AudioSystemTest, HeadlessUsesTheDummyDriver) {
    EXPECT_EQ(audio().driver(), "dummy");
    // The dummy driver runs, but does not count as a sound device.
    EXPECT_FALSE(audio().hasDevice());
    // The fixture's audio() calls Install each time, so it relies on getting the same system back.
    EXPECT_EQ(&audio(), AudioSystem::Find(engine()));
    EXPECT_EQ(&AudioSystem::Install(engine(), true), &audio());
}

TEST_F(AudioSystemTest, WithoutADeviceOneLineIsLoggedAndTimingIsKept) {
    // Has to be set before Install, which is where the driver is opened.
    EnvScope env("SDL_AUDIODRIVER", "no-such-driver");
    AudioSystem& system = AudioSystem::Install(engine(), false);
    EXPECT_FALSE(system.hasDevice());
    std::vector<std::string> lines;
    for (const auto& line : log().Texts()) {
        if (line.starts_with("audio:")) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].starts_with("audio: no sound device (")) << lines[0];

    Asset("Resources/Sfx/Beep.wav", WavBytes(Tone(0.5)));
    AudioSource& source = Source(engine().resources().Get<engine::AudioClip>("Sfx/Beep"));
    source.Play();
    // The same figures as with the dummy driver, 0.48 s after 24 steps and finished after 26:
    // playback time does not depend on a device.
    Step(24);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.48, 1e-6);
    Step(2);
    EXPECT_FALSE(source.isPlaying());
}

// A device that does not open: libasound's own messages about it reach the log as debug lines,
// and the terminal shows only the game's line about running silent.
TEST_F(AudioSystemTest, TheSoundLibrariesOwnMessagesGoThroughTheLog) {
    // Opened just to learn whether the library is on this machine, and closed again at once;
    // without it there are no messages to route.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) {
        GTEST_SKIP() << "no libasound here";
    }
    dlclose(alsa);
    EnvScope driver("SDL_AUDIODRIVER", "alsa");
    EnvScope device("AUDIODEV", "pondhop-no-such-device");
    engine::Debug::FlushRepeats();  // no line of an earlier test counts as a repeat
    // The console is on only around Install, so the captured text holds what that call printed and
    // later output stays off the terminal.
    engine::Debug::SetConsoleEnabled(true);
    testing::internal::CaptureStderr();
    AudioSystem& system = AudioSystem::Install(engine(), false);
    std::string err = testing::internal::GetCapturedStderr();
    engine::Debug::SetConsoleEnabled(false);
    EXPECT_FALSE(system.hasDevice());
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.starts_with("warning: audio: no sound device (")) << err;
    // Without this flag the loop would also pass if no libasound line had reached the log.
    bool routed = false;
    for (const auto& line : log().Lines()) {
        if (line.text.starts_with("audio: libasound ")) {
            routed = true;
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
        }
    }
    EXPECT_TRUE(routed);
}

TEST_F(AudioSystemTest, ChannelsRunOutQuietlyAndAreReused) {
    auto clip = Clip("Beep", 0.5);
    // Eight more sources than channels, so the last eight find none free.
    constexpr int kSources = engine::AudioDevice::kChannels + 8;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kSources; ++i) {
        sources.push_back(&Source(clip));
        sources.back()->Play();
    }
    EXPECT_EQ(audio().channelsInUse(), engine::AudioDevice::kChannels);
    // One line covers all eight. The 32 is spelled out here, not taken from kChannels.
    EXPECT_EQ(log().Count("audio: all 32 channels are in use; further sounds play unheard"), 1U);
    Step(10);
    for (AudioSource* s : sources) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.2, 1e-6);
    }
    // The last source started after the channels were taken: its voice exists and keeps time, with
    // -1 for its channel.
    auto unheard = audio().Inspect(sources.back()->voice());
    ASSERT_TRUE(unheard.has_value());
    EXPECT_EQ(unheard->channel, -1);

    // 30 steps in all are 0.6 s, past the clip's end, so heard and unheard voices alike are gone
    // and a new Play gets a channel.
    Step(20);
    EXPECT_EQ(audio().voiceCount(), 0);
    EXPECT_EQ(audio().channelsInUse(), 0);
    sources.front()->Play();
    auto heard = audio().Inspect(sources.front()->voice());
    ASSERT_TRUE(heard.has_value());
    EXPECT_GE(heard->channel, 0);
}

TEST_F(AudioSystemTest, VoicesPlayedThroughTheSystemFollowTheClock) {
    auto clip = Clip("Beep", 0.5);
    // The system clamps the volume as well: 2.0 is stored as 1.0.
    AudioSystem::VoiceId voice = audio().Play(clip, false, 2.0F);
    ASSERT_NE(voice, 0U);
    EXPECT_FLOAT_EQ(audio().Inspect(voice)->volume, 1.0F);
    // 0 is the id that stands for no voice, which is what a null clip gives.
    EXPECT_EQ(audio().Play(nullptr, false, 1.0F), 0U);
    Step(10);
    EXPECT_NEAR(audio().Time(voice), 0.2, 1e-6);
    audio().Stop(voice);
    EXPECT_FALSE(audio().IsPlaying(voice));
    EXPECT_DOUBLE_EQ(audio().Time(voice), 0.0);
}

TEST_F(AudioSystemTest, AClipOutlivingTheEngineIsFreedSafely) {
    // This pointer keeps the clip alive across Restart, while the source belongs to the old world
    // and is not touched afterwards.
    auto clip = Clip("Beep", 0.5);
    AudioSource& source = Source(clip, true);
    source.Play();
    Step(3);
    Restart();
    // The old clip still holds the old mixer; the new engine opens its own.
    EXPECT_EQ(audio().driver(), "dummy");
    auto fresh = Clip("Beep", 0.5);
    ASSERT_NE(fresh, nullptr);
    // A fair comparison, since the old clip is still held and its address cannot have been reused.
    EXPECT_NE(fresh, clip);
    // The old clip goes while the new engine is running; the sound started next must not suffer
    // from it.
    clip.reset();
    AudioSource& again = Source(fresh);
    again.Play();
    Step(5);
    EXPECT_TRUE(again.isPlaying());
}

}  // namespace
}  // namespace audio_test
