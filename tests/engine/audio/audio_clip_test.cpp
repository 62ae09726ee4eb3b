/*
 * Checks how WAV and Ogg files turn into AudioClip assets: their length and format, the memory
 * they hold, and how damaged files are refused. The tests write generated sound bytes as assets
 * and load them through the engine's resources. The audio system has to be set up before a load:
 * after audio() clips come out as 44100 Hz stereo, while the setup without a mixer keeps the
 * format of the file.
 */
#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <string>
#include <vector>

#include "audio_fixture.h"

namespace audio_test {
namespace {

using engine::AudioClip;

struct BrokenCase {
    const char* file;
    std::string bytes;
};

// Damaged Ogg Vorbis files, as a cut download or a bad copy leaves them.
std::vector<BrokenCase> BrokenOggFiles() {
    std::string ogg = OggBytes(Tone(0.5));
    std::string otherStream = ogg;
    // rfind lands on the header of the last page. One flipped bit is enough to part that page from
    // the stream the earlier pages belong to.
    otherStream[otherStream.rfind("OggS") + 14] ^= 1;  // the last page's serial number
    // The cuts go from severe to slight, down to a single missing byte at the end. The last case
    // is encoded properly but holds no samples, which counts as broken too.
    return {
        {"NotVorbis.ogg", "OggS and then nothing that a decoder wants"},
        {"HeadersCut.ogg", ogg.substr(0, 100)},
        {"CutShort.ogg", ogg.substr(0, ogg.size() * 2 / 3)},
        {"LastPageCut.ogg", ogg.substr(0, ogg.size() - 1)},
        {"ForeignLastPage.ogg", otherStream},
        {"NoSamples.ogg", OggBytes(Pcm{44100, 1, {}})},
    };
}

// Resources are asked for without their extension, so "Bad" and "CutShort.ogg" give
// "Bad/CutShort". The cut is at the first dot, so a file name may hold only one.
std::string PathOf(const std::string& folder, const std::string& file) {
    return folder + "/" + file.substr(0, file.find('.'));
}

class AudioClipTest : public AudioFixture {
  protected:
    // Each broken file fails to load with one line naming it, and reads as missing afterwards.
    void ExpectRefused(const std::vector<BrokenCase>& cases) {
        for (const BrokenCase& c : cases) {
            Asset(std::string("Resources/Bad/") + c.file, c.bytes);
        }
        for (const BrokenCase& c : cases) {
            std::string path = PathOf("Bad", c.file);
            // Empties the log so that the lines found below can only come from this load.
            log().Clear();
            EXPECT_EQ(engine().resources().Get<AudioClip>(path), nullptr) << c.file;
            EXPECT_TRUE(log().Contains(c.file)) << c.file;
            EXPECT_TRUE(log().Contains("\"" + path + "\" failed to load")) << c.file;
            // Logged once; afterwards it simply reads as missing.
            log().Clear();
            EXPECT_EQ(engine().resources().Get<AudioClip>(path), nullptr) << c.file;
            EXPECT_TRUE(log().Lines().empty()) << c.file;
        }
    }
};

TEST_F(AudioClipTest, LengthComesFromTheDecodedSamples) {
    struct Case {
        const char* name;
        double seconds;
        int rate;
        int channels;
    };
    const Case cases[] = {
        {"Mono44", 0.5, 44100, 1},
        {"Stereo44", 0.25, 44100, 2},
        {"Mono22", 0.75, 22050, 1},
        {"Stereo48", 0.3, 48000, 2},
    };
    audio();
    for (const Case& c : cases) {
        Asset(std::string("Resources/Sfx/") + c.name + ".wav",
              WavBytes(Tone(c.seconds, c.rate, c.channels)));
        auto clip = engine().resources().Get<AudioClip>(std::string("Sfx/") + c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        // Converted to the output format; resampling may add or drop a few frames.
        EXPECT_NEAR(clip->length(), c.seconds, 0.002) << c.name;
        EXPECT_EQ(clip->frequency(), 44100) << c.name;
        EXPECT_EQ(clip->channels(), 2) << c.name;
        // samples() counts frames, not single values per channel: half a second is 22050 of them
        // in stereo as well.
        EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->samples()) / 44100) << c.name;
    }
}

#ifdef __GLIBC__
TEST_F(AudioClipTest, AClipHoldsNoMoreMemoryThanItsSamples) {
    // Files at half the output rate, in mono, need the widest conversion.
    struct Case {
        const char* name;
        int rate;
        int channels;
    };
    const Case cases[] = {{"Music22", 22050, 1}, {"Sound44", 44100, 1}, {"Stereo22", 22050, 2}};
    audio();
    auto inUse = [] {
        struct mallinfo2 info = mallinfo2();
        // Large blocks are mapped outside the ordinary heap and counted separately, so both
        // figures are needed to see a clip's buffer.
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    for (const Case& c : cases) {
        Asset(std::string("Resources/Music/") + c.name + ".wav",
              WavBytes(Tone(4, c.rate, c.channels)));
        // Taken after the file is written, so that only what the load leaves allocated is
        // measured.
        double before = inUse();
        auto clip = engine().resources().Get<AudioClip>(std::string("Music/") + c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        double held = inUse() - before;
        // Two bytes per value: 4 s at 44100 Hz in stereo is about 705600 bytes. The tenth on top
        // leaves room for bookkeeping, but not for a conversion buffer kept at a larger size.
        double samples = static_cast<double>(clip->samples()) * clip->channels() * 2;
        EXPECT_LT(held, samples * 1.1) << c.name << ": " << held << " bytes for " << samples;
    }
}
#endif

TEST_F(AudioClipTest, OggClipLoads) {
    audio();
    Asset("Resources/Sfx/Tune.ogg", OggBytes(Tone(0.5)));
    auto clip = engine().resources().Get<AudioClip>("Sfx/Tune");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
}

TEST_F(AudioClipTest, AClipLoadedTwiceIsTheSameAsset) {
    auto first = Clip("Beep", 0.2);
    auto second = engine().resources().Get<AudioClip>("Sfx/Beep");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->resourcePath(), "Sfx/Beep");
    // The lookup without a type must find the same shared object as the typed one.
    EXPECT_EQ(engine().resources().Get("Sfx/Beep"), first);
}

TEST_F(AudioClipTest, ABrokenFileIsLoggedAndReadsAsMissing) {
    std::string wav = WavBytes(Tone(0.2));
    std::vector<BrokenCase> cases = {
        {"Garbage.wav", "this is not a sound at all, just some words"},
        {"Truncated.wav", wav.substr(0, 30)},
        {"Silent.wav", WavBytes(Pcm{44100, 1, {}})},
    };
    // The returned vector lives until the loop ends, so its elements can be moved from.
    for (auto& c : BrokenOggFiles()) {
        cases.push_back(std::move(c));
    }
    audio();
    ExpectRefused(cases);
}

TEST_F(AudioClipTest, WithoutAMixerAClipHasTheLengthOfItsFile) {
    struct Case {
        const char* file;
        std::string bytes;
        std::int64_t frames;
        int rate;
    };
    // The frame counts are seconds times the file's own rate: 0.5 × 44100 is 22050, and 0.75 ×
    // 22050 is 16537.5, expected as 16538.
    const Case cases[] = {
        {"Beep.wav", WavBytes(Tone(0.5)), 22050, 44100},
        {"Tune.ogg", OggBytes(Tone(0.5)), 22050, 44100},
        {"Slow.ogg", OggBytes(Tone(0.75, 22050)), 16538, 22050},
    };
    engine::AudioSystem::Install(engine(), true, false);
    for (const Case& c : cases) {
        Asset(std::string("Resources/Sfx/") + c.file, c.bytes);
        auto clip = engine().resources().Get<AudioClip>(PathOf("Sfx", c.file));
        ASSERT_NE(clip, nullptr) << c.file;
        EXPECT_EQ(clip->samples(), c.frames) << c.file;
        EXPECT_EQ(clip->frequency(), c.rate) << c.file;
        EXPECT_EQ(clip->channels(), 1) << c.file;
    }
    // Damaged Ogg files must be refused on this path too, although no mixer is there to decode
    // them.
    ExpectRefused(BrokenOggFiles());
}

// Neither audio() nor Install is called here, so the file reads as missing without a log line,
// unlike a broken one.
TEST_F(AudioClipTest, WithoutTheAudioSystemSoundFilesAreNotResources) {
    Asset("Resources/Sfx/Beep.wav", WavBytes(Tone(0.2)));
    EXPECT_EQ(engine().resources().Get("Sfx/Beep"), nullptr);
    EXPECT_TRUE(log().Lines().empty());
}

}  // namespace
}  // namespace audio_test
