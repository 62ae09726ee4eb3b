/*
 * Checks how a label chooses its pixel size for its box, and how its outline shows in the drawn
 * picture. The fixture puts a label of 300 by 60 units on a canvas and works out how many pixels a
 * unit takes, so that tests can state sizes in units. Fit results are read straight from the
 * label, while redraws and pixels need frames to be stepped first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;

// A label on a canvas drawn by the headless renderer (its view sets the canvas's scale).
class TextFit : public ui_test::UiTest {
  protected:
    // The renderer is installed before the canvas is made, and a frame is stepped before the scale
    // is read, because the canvas gets its scale from the renderer's view. The box is 300 units
    // wide, so its width in pixels over 300 is the scale.
    void SetUp() override {
        engine::RenderSystem::Install(engine(), {.headless = true});
        UiTest::SetUp();
        auto& canvas = MakeCanvas();
        label_ = &MakeRect("Label", canvas.transform(), {}, {300, 60})
                      .gameObject()
                      .AddComponent<engine::Text>();
        label_->SetFontSize(40);
        label_->SetText("このレベルをスキップ");
        Step();
        scale_ = label_->fit()->box.x / 300;
    }
    // Rounds to the nearest whole pixel: at a scale of 2/3, 40 units would be 26.67 and give 27.
    int Pixels(float units) const { return static_cast<int>(std::lround(units * scale_)); }

    engine::Text* label_ = nullptr;
    float scale_ = 1;
};

TEST_F(TextFit, ATextTooBigForItsBoxShrinksToItWithBestFitAndOnlyThen) {
    auto plain = label_->fit();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelSize, Pixels(40));
    EXPECT_EQ(plain->box, (Vec2{300 * scale_, 60 * scale_}));
    EXPECT_EQ(plain->layout.lines.size(), 2U) << "wrapped at the box's width";
    EXPECT_GT(plain->layout.size.y, plain->box.y) << "two lines run past the box";

    label_->resizeTextForBestFit = true;
    label_->SetResizeTextMinSize(20);
    auto fitted = label_->fit();
    ASSERT_TRUE(fitted);
    EXPECT_LT(fitted->pixelSize, Pixels(40));
    EXPECT_GE(fitted->pixelSize, Pixels(20));
    EXPECT_EQ(fitted->layout.lines.size(), 1U);
    EXPECT_LE(fitted->layout.size.x, fitted->box.x);
    EXPECT_LE(fitted->layout.size.y, fitted->box.y);
    // The largest size that fits: one pixel more does not.
    auto& text = engine::RenderSystem::Find(engine())->text();
    // Measured against the same width, one pixel more either passes the side or wraps into a line
    // too many for the height.
    engine::Vec2 above =
        text.Measure(label_->text(), fitted->pixelSize + 1, static_cast<int>(fitted->box.x));
    EXPECT_TRUE(above.x > fitted->box.x || above.y > fitted->box.y);

    // Drawn at the fitted size, set once however many frames it stays.
    int drawn = label_->renderCount();
    Step(3);
    EXPECT_EQ(label_->renderCount(), drawn + 1);
    label_->SetText("同意");
    Step(2);
    EXPECT_EQ(label_->renderCount(), drawn + 2);
    EXPECT_EQ(label_->fit()->pixelSize, Pixels(40)) << "a short text keeps its size";
}

TEST_F(TextFit, AtTheSmallestSizeATextStillTooBigIsSetThereAndRunsPast) {
    label_->resizeTextForBestFit = true;
    // Ten full-width characters at 36 need about 360 units, more than the 300 there are, so the
    // text still wraps into two lines.
    label_->SetResizeTextMinSize(36);
    auto fit = label_->fit();
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->pixelSize, Pixels(36));
    EXPECT_GT(fit->layout.size.y, fit->box.y);
}

// Cream text on light ground, as the HUD's captions stand over a pale pond: an outline rims it.
TEST_F(TextFit, AnOutlineRimsALabelSoThatItReadsOnLightGround) {
    auto& camera = engine::CreateGameObject("Main Camera").AddComponent<engine::Camera>();
    camera.backgroundColor = {0.95F, 0.95F, 0.9F, 1};
    label_->SetText("Skip");
    label_->color = {1, 0.96F, 0.86F, 1};
    label_->alignment = engine::TextAnchor::MiddleCenter;
    engine::RenderSystem& render = *engine::RenderSystem::Find(engine());
    // Steps a frame first, so that changes just made to the label are in the picture it reads.
    auto darkPixels = [&] {
        Step();
        engine::RectF box = label_->rectTransform()->screenRect();
        int dark = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
                engine::Color c = render.ReadPixel(x, y);
                // The ground adds up to 2.8 and the text to 2.82, far above the limit, while the
                // outline comes to 0.43. Only pixels mostly covered by outline count.
                dark += c.r + c.g + c.b < 1.2F ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0) << "without an outline the text is lost on light ground";

    label_->outlineColor = {0.23F, 0.14F, 0.06F, 1};
    label_->outlineWidth = 3;
    int rimmed = darkPixels();
    EXPECT_GT(rimmed, 100);

    label_->outlineWidth = 6;
    EXPECT_GT(darkPixels(), rimmed) << "a wider outline covers more";
}

}  // namespace
