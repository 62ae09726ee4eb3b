/*
 * Checks that the render system writes PNG files, both for a frame asked for ahead of time and at
 * once. PngSize reads the size back from the file itself. The failure tests put a plain file where
 * a folder is needed and expect a log line or a false result. Frames are counted by Step, so the
 * step count decides which requests have come due.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "render_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace render_test;

// Width and height from a PNG's header; zeros when it is not a PNG.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The signature takes bytes 0 to 7, the chunk type 12 to 15, and width and height the two
    // four-byte numbers at 16 and 20. At least 24 bytes keep both reads inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    auto number = [&](std::size_t at) {
        int n = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            // The high byte comes first: 0, 0, 5, 0 gives 5 * 256 = 1280. For 720 the last byte is
            // 208, which a signed char would turn negative, hence the cast.
            n = n * 256 + static_cast<unsigned char>(bytes[i]);
        }
        return n;
    };
    return {number(16), number(20)};
}

class Screenshots : public RenderFixture {};

TEST_F(Screenshots, ARequestedFrameIsWrittenAsAPngOfTheGameView) {
    AddCamera();
    fs::path file = dataDir() / "shots" / "deep" / "frame3.png";
    render().RequestScreenshot(3, file);
    Step(2);
    EXPECT_FALSE(fs::exists(file)) << "not before its frame";
    Step();
    EXPECT_EQ(PngSize(file), (std::pair<int, int>{1280, 720}));
    fs::path now = dataDir() / "now.png";
    EXPECT_TRUE(render().SaveScreenshot(now));
    EXPECT_EQ(PngSize(now), (std::pair<int, int>{1280, 720}));
}

TEST_F(Screenshots, AFailureIsLoggedNotThrown) {
    AddCamera();
    Asset("blocker", "a file where a folder should be");
    fs::path file = assetsDir() / "blocker" / "shot.png";
    render().RequestScreenshot(1, file);
    Step();
    EXPECT_TRUE(log().Contains("screenshot " + file.string() + " not written"));
    EXPECT_FALSE(render().SaveScreenshot(file));
}

TEST_F(Screenshots, RequestsNotWrittenAreListedWithWhy) {
    AddCamera();
    Asset("blocker", "a file where a folder should be");
    fs::path failed = assetsDir() / "blocker" / "shot.png";
    fs::path late = dataDir() / "late.png";
    render().RequestScreenshot(1, failed);
    render().RequestScreenshot(3, late);
    render().RequestScreenshot(2, dataDir() / "written.png");
    Step(2);
    auto missed = render().MissedScreenshots();
    ASSERT_EQ(missed.size(), 2U);
    EXPECT_EQ(missed[0].file, failed);
    EXPECT_TRUE(missed[0].logged);
    EXPECT_EQ(missed[1].file, late);
    EXPECT_EQ(missed[1].why, "frame 3 was not reached");
    EXPECT_FALSE(missed[1].logged);
    // The third frame writes late.png and takes it off the list, while the failed request stays.
    Step();
    EXPECT_EQ(render().MissedScreenshots().size(), 1U);
}

}  // namespace
