// The iris of a scene transition: a ring image that also covers the view outside it. At any
// size and place, no pixel outside the ring's hole may show the scene below.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "render_fixture.h"
#include "support/png_pixels.h"

namespace {

using namespace render_test;

// White, so the image's colour tints it; the hole's radius is 127 of 256.
const char* const kRing =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 256' width='256' height='256'>"
    "<circle cx='128' cy='128' r='156' fill='none' stroke='#fff' stroke-width='58'/></svg>";

class IrisMask : public RenderFixture {};

TEST_F(IrisMask, NoLineOfTheSceneBelowShowsOutsideTheHole) {
    Asset("Resources/UI/Ring.svg", kRing);
    engine::RegisterUiComponents(engine().components());
    AddCamera(kWhite);
    auto& canvas = world().CreateObject("Canvas", std::make_unique<engine::RectTransform>());
    canvas.AddComponent<engine::Canvas>();
    auto& mask = world().CreateObject("Mask", std::make_unique<engine::RectTransform>());
    mask.transform().SetParent(&canvas.transform(), false);
    auto& rt = static_cast<engine::RectTransform&>(mask.transform());
    auto& image = mask.AddComponent<engine::Image>();
    image.sprite = LoadSprite("UI/Ring");
    ASSERT_TRUE(image.sprite);
    image.color = kBlack;
    image.coverOutside = true;
    // Canvas units are 2/3 of a pixel here, so most of these edges fall between pixels; the
    // sizes shrink frame by frame as a closing iris does.
    struct Case {
        float w;
        float h;
        float x;
        float y;
    };
    const Case cases[] = {{2880, 1620, 0, 0},      {2203.7F, 1239.6F, 0.4F, -0.3F},
                          {1523.3F, 856.9F, 0, 0}, {1001.1F, 563.2F, 0.7F, 0.2F},
                          {617.9F, 347.6F, 0, 0},  {333.3F, 187.5F, -0.5F, 0.5F},
                          {98.6F, 55.4F, 0, 0},    {7.3F, 4.1F, 0.2F, 0.6F}};
    int frame = 0;
    for (const Case& c : cases) {
        rt.SetSizeDelta({c.w, c.h});
        rt.SetAnchoredPosition({c.x, c.y});
        Step();
        auto file = dataDir() / ("iris" + std::to_string(++frame) + ".png");
        ASSERT_TRUE(render().SaveScreenshot(file));
        auto shot = testing_support::ReadBrightnesses(file);
        ASSERT_TRUE(shot);
        // The hole in pixels (y down in the image), with room for the smoothed rim.
        constexpr float kScale = 720.0F / 1080;
        float cx = 640 + c.x * kScale;
        float cy = 360 - c.y * kScale;
        float rx = c.w * kScale * 127 / 256 + 2;
        float ry = c.h * kScale * 127 / 256 + 2;
        int shown = 0;
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < shot->width; ++x) {
                float dx = (static_cast<float>(x) + 0.5F - cx) / rx;
                float dy = (static_cast<float>(y) + 0.5F - cy) / ry;
                if (dx * dx + dy * dy > 1 && shot->At(x, y) > 30) {
                    if (shown++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        EXPECT_EQ(shown, 0) << "mask " << c.w << " by " << c.h << ": first at (" << firstX << ", "
                            << firstY << ")";
    }
}

}  // namespace
