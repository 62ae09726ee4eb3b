// The game's generated clips, as they ship in the source tree, decoded as the player hears them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio_fixture.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

enum class Kind { Music, Effect };

struct ClipCase {
    const char* name;  // resource path under "Music/"
    Kind kind;
};

const ClipCase kClips[] = {
    {"BK/BGM", Kind::Music},
    {"BK/BGM_Main", Kind::Music},
    {"BK/BGM_Level", Kind::Music},
    {"Sound/ClickUI", Kind::Effect},
    {"Sound/SelectLevel", Kind::Effect},
    {"Sound/FrogJump", Kind::Effect},
    {"Sound/WaterSplash", Kind::Effect},
    {"Sound/BigWaterSplash", Kind::Effect},
    {"Sound/Positive 8", Kind::Effect},
    {"Sound/FloorBtnDown", Kind::Effect},
    {"Sound/FloorBtnUp", Kind::Effect},
    {"Sound/FloorBreak", Kind::Effect},
    {"Sound/FloorFill", Kind::Effect},
};

fs::path MusicFolder() {
    return fs::path(PONDHOP_SOURCE_ASSETS) / "Resources" / "Music";
}

fs::path FileOf(const ClipCase& c) {
    return MusicFolder() / (std::string(c.name) + ".ogg");
}

// The loop's sample `i` as it plays round, counted from the join (0 is the first sample).
int LoopSample(const Pcm& pcm, long i) {
    auto size = static_cast<long>(pcm.samples.size());
    return pcm.samples[static_cast<std::size_t>(((i % size) + size) % size)];
}

int Jump(const Pcm& pcm, long i) {
    return std::abs(LoopSample(pcm, i) - LoopSample(pcm, i - 1));
}

int Bend(const Pcm& pcm, long i) {
    return std::abs(LoopSample(pcm, i + 1) - 2 * LoopSample(pcm, i) + LoopSample(pcm, i - 1));
}

class GameSoundsTest : public AudioFixture {
  protected:
    // The shipped clips, copied into the sandbox's resources where the game addresses them.
    void CopyClips() {
        fs::copy(MusicFolder(), assetsDir() / "Resources" / "Music", fs::copy_options::recursive);
        audio();
    }
};

TEST_F(GameSoundsTest, EveryClipLoadsFromItsFolderWithALengthFitForItsUse) {
    CopyClips();
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fs::is_regular_file(FileOf(c))) << FileOf(c);
        auto clip = engine().resources().Get<AudioClip>(std::string("Music/") + c.name);
        ASSERT_NE(clip, nullptr);
        if (c.kind == Kind::Music) {
            EXPECT_GE(clip->length(), 20.0);
        } else {
            EXPECT_GT(clip->length(), 0.05);
            EXPECT_LE(clip->length(), 3.0);
        }
        auto pcm = ReadOgg(FileOf(c));
        ASSERT_TRUE(pcm.has_value());
        EXPECT_NEAR(clip->length(), pcm->seconds(), 0.002);
    }
    EXPECT_FALSE(log().Contains("failed to load"));
}

TEST(GameSoundFilesTest, NoClipReachesFullScale) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        auto pcm = ReadOgg(FileOf(c));
        ASSERT_TRUE(pcm.has_value());
        ASSERT_EQ(pcm->channels, 1);
        auto [low, high] = std::minmax_element(pcm->samples.begin(), pcm->samples.end());
        EXPECT_GT(*low, -32768);
        EXPECT_LT(*high, 32767);
        // Not silent either.
        EXPECT_GT(*high - *low, 3000);
    }
}

TEST(GameSoundFilesTest, MusicLoopsJoinTheirStartWithoutAClick) {
    // The join may step and bend no more than the music does just around it.
    constexpr long kNeighbourhood = 64;
    for (const ClipCase& c : kClips) {
        if (c.kind != Kind::Music) {
            continue;
        }
        SCOPED_TRACE(c.name);
        auto pcm = ReadOgg(FileOf(c));
        ASSERT_TRUE(pcm.has_value());
        ASSERT_GT(pcm->samples.size(), static_cast<std::size_t>(4 * kNeighbourhood));
        int nearJump = 0;
        int nearBend = 0;
        // Leaving out every step and bend that touches the two samples at the join.
        for (long i = 2; i <= kNeighbourhood + 1; ++i) {
            nearJump = std::max({nearJump, Jump(*pcm, i), Jump(*pcm, -i)});
            nearBend = std::max({nearBend, Bend(*pcm, i), Bend(*pcm, -1 - i)});
        }
        EXPECT_LE(Jump(*pcm, 0), nearJump);
        EXPECT_LE(std::max(Bend(*pcm, -1), Bend(*pcm, 0)), nearBend);
    }
}

TEST(GameSoundFilesTest, EffectsStartAndEndInSilence) {
    // Within a few steps of the least significant bit: nothing to click on.
    constexpr int kQuiet = 32;
    for (const ClipCase& c : kClips) {
        if (c.kind != Kind::Effect) {
            continue;
        }
        SCOPED_TRACE(c.name);
        auto pcm = ReadOgg(FileOf(c));
        ASSERT_TRUE(pcm.has_value());
        auto millisecond = static_cast<std::size_t>(pcm->rate / 1000);
        ASSERT_GT(pcm->samples.size(), millisecond);
        EXPECT_LE(std::abs(pcm->samples.front()), kQuiet);
        auto tail = std::max_element(pcm->samples.end() - static_cast<long>(millisecond),
                                     pcm->samples.end(),
                                     [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_LE(std::abs(*tail), kQuiet);
    }
}

}  // namespace
}  // namespace audio_test
