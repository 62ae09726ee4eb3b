#include "engine/render/raster_cache.h"

#include <gtest/gtest.h>

#include "engine/render/sdl_render_system.h"
#include "engine/render/texture_impl.h"
#include "render_fixture.h"

namespace {

using namespace render_test;
using engine::RasterCache;

class Rasters : public RenderFixture {
  protected:
    // The cast to a reference throws std::bad_cast if the installed system is of another type.
    RasterCache& cache() { return dynamic_cast<engine::SdlRenderSystem&>(render()).rasters(); }
};

TEST(RasterLadder, ASizeBetweenTwoRungsTakesTheLargerOne) {
    struct Case {
        float base;
        int wanted;
        int rung;
    };
    // Neighbouring rungs differ by a factor of the square root of 2, rounded: 71, 100, 141, 200,
    // 283 for a base of 100. A wanted 142 just misses 141 and takes 200. A base of 0 has no
    // ladder, so the wanted size comes back unchanged.
    for (const Case& c : {Case{100, 100, 100}, Case{100, 101, 141}, Case{100, 141, 141},
                          Case{100, 142, 200}, Case{100, 72, 100}, Case{100, 70, 71},
                          Case{100, 250, 283}, Case{2400, 2880, 3394}, Case{0, 33, 33}}) {
        EXPECT_EQ(RasterCache::Rung(c.base, c.wanted), c.rung) << c.base << " to " << c.wanted;
    }
}

TEST_F(Rasters, ASizeInMotionIsDrawnFromARungMadeOnceAndSettlesToItsOwnSize) {
    Asset("Resources/Sprites/Dot.svg", Svg(100, 100, "#ffffff"));
    auto sprite = LoadSprite("Sprites/Dot");
    ASSERT_TRUE(sprite);
    struct Case {
        int size;   // asked for, one frame after the other
        int drawn;  // the raster's side
        int made;   // rasters made so far
    };
    // The ladder starts from the drawing's own 100 pixels: 80 and 90 lie above 71 and share the
    // rung of 100, while 120 and 130 share 141. The fifth raster, at 90, shows that the rung of
    // 100 was not kept once the size had settled at 130.
    const Case cases[] = {
        {72, 72, 1},                                  // a first size: exactly
        {80, 100, 2},  {90, 100, 2},  {100, 100, 2},  // in motion: the rung of 100, once
        {120, 141, 3}, {130, 141, 3},                 // the next rung
        {130, 130, 4},                                // the same size again: settled, exactly
        {130, 130, 4}, {90, 100, 5},  {85, 100, 5},   // moving again: the rung is made anew
    };
    for (const Case& c : cases) {
        auto texture = sprite->Raster(c.size, c.size);
        ASSERT_TRUE(texture) << c.size;
        EXPECT_EQ(texture->width(), c.drawn) << "size " << c.size;
        EXPECT_EQ(sprite->rasterCount(), c.made) << "size " << c.size;
        // Puts each request in a frame of its own, since motion is a change from one frame to the
        // next.
        Step();
    }
}

TEST_F(Rasters, TheBudgetFreesTheLeastRecentlyDrawn) {
    constexpr int kSprites = 4;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        std::string name = "Sprites/S" + std::to_string(i);
        Asset("Resources/" + name + ".svg", Svg(100, 100, "#ff0000"));
        sprites.push_back(LoadSprite(name));
        ASSERT_TRUE(sprites.back());
    }
    // At 4 bytes a pixel this is 80000 bytes, so the four sprites' 160000 cannot all stay.
    cache().SetBudget(2 * 100 * 100 * 4);  // two rasters of 100 by 100
    for (const auto& sprite : sprites) {
        ASSERT_TRUE(sprite->Raster(100, 100));
        // The step gives the sprites a clear order of age, which decides that S0 and S1 go and S2
        // and S3 stay.
        Step();
    }
    EXPECT_LE(cache().bytes(), cache().budget());
    EXPECT_EQ(cache().count(), 2U);
    ASSERT_TRUE(sprites[3]->Raster(100, 100));
    EXPECT_EQ(sprites[3]->rasterCount(), 1) << "the most recent is kept";
    ASSERT_TRUE(sprites[0]->Raster(100, 100));
    EXPECT_EQ(sprites[0]->rasterCount(), 2) << "the oldest was freed and is made again";
}

TEST_F(Rasters, ASceneChangeFreesWhatTheNewSceneDoesNotDraw) {
    Asset("Resources/Sprites/Old.svg", Svg(100, 100, "#ff0000"));
    Asset("Resources/Sprites/New.svg", Svg(100, 100, "#00ff00"));
    // Builds a scene with a camera and one object that draws the given sprite; the path is spliced
    // in between two raw strings.
    auto scene = [](const char* sprite) {
        return std::string(R"({"objects": [{"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera"}]}, {"name": "Piece", "components":
            [{"type": "SpriteRenderer", "sprite": ")") +
               sprite + R"("}]}]})";
    };
    Asset("Scenes/A.json", scene("Sprites/Old"));
    Asset("Scenes/B.json", scene("Sprites/New"));
    render();
    ASSERT_TRUE(engine().scenes().LoadNow("A"));
    Step(2);
    // Holding the pointer keeps the sprite and its raster count alive across the scene change, so
    // the count can still be read at the end.
    auto old = LoadSprite("Sprites/Old");
    EXPECT_EQ(cache().count(), 1U);
    ASSERT_TRUE(engine().scenes().LoadNow("B"));
    Step();
    EXPECT_EQ(cache().count(), 1U) << "only the new scene's raster";
    // The 100-pixel sprite is drawn 72 pixels wide at the camera's size, with 4 bytes a pixel:
    // 20736 bytes.
    EXPECT_EQ(cache().bytes(), 72U * 72U * 4U);
    ASSERT_TRUE(old->Raster(72, 72));
    EXPECT_EQ(old->rasterCount(), 2) << "the old scene's raster was freed";
}

TEST_F(Rasters, TintedAndMirroredCopiesCountInTheBudget) {
    Asset("Resources/Sprites/Leaf.svg", Svg(100, 100, "#ffffff"));
    AddCamera(kBlack);
    auto& plain = AddSprite("Sprites/Leaf", {-2, 0, 0}, "Plain");
    auto& tinted = AddSprite("Sprites/Leaf", {0, 0, 0}, "Tinted");
    tinted.color = {1, 0.5F, 0.5F, 1};
    auto& mirrored = AddSprite("Sprites/Leaf", {2, 0, 0}, "Mirrored");
    mirrored.flipX = true;
    Step(2);
    ASSERT_EQ(cache().count(), 1U) << "one raster of the leaf at 72 pixels";
    // The software renderer bakes the tint and the mirroring into copies of the raster.
    constexpr std::size_t kRaster = 72U * 72U * 4U;
    EXPECT_EQ(cache().bytes(), 3 * kRaster);
    EXPECT_TRUE(SameColor(At({0, 0, 0}), {1, 0.5F, 0.5F, 1}));
    cache().SetBudget(kRaster);
    plain.gameObject().SetActive(false);
    tinted.gameObject().SetActive(false);
    mirrored.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(cache().count(), 0U) << "the budget holds the copies too";
    EXPECT_EQ(cache().bytes(), 0U);
}

TEST_F(Rasters, ALargeSpriteScalesItsRasterWhileMovingAndSettlesFromTheWorker) {
    // Another sprite of the same picture may still draw the first size: then it stays.
    for (bool firstSizeStillDrawn : {false, true}) {
        SCOPED_TRACE(firstSizeStillDrawn ? "first size still drawn" : "first size left");
        std::string name = firstSizeStillDrawn ? "Sprites/BigTwice" : "Sprites/Big";
        Asset("Resources/" + name + ".svg", Svg(500, 500, "#3060ff"));
        auto sprite = LoadSprite(name);
        ASSERT_TRUE(sprite);
        std::size_t count = cache().count();
        std::size_t bytes = cache().bytes();
        auto side = [&](int size) {
            if (firstSizeStillDrawn && size != 500) {
                sprite->Raster(500, 500);
            }
            auto texture = sprite->Raster(size, size);
            return texture ? texture->width() : 0;
        };
        ASSERT_EQ(side(500), 500) << "a first raster is made at once, whatever its size";
        Step();
        for (int size : {600, 610, 620, 630}) {
            EXPECT_EQ(side(size), 500) << "in motion: no rung, the raster it has";
            EXPECT_EQ(cache().pending(), 0U);
            Step();
        }
        // Settled: the size is made on the worker and drawn from a fixed frame on.
        for (std::int64_t i = 0; i < RasterCache::kWorkerFrames; ++i) {
            EXPECT_EQ(side(630), 500) << "frame " << i;
            EXPECT_EQ(cache().pending(), 1U) << "frame " << i;
            Step();
        }
        EXPECT_EQ(side(630), 630);
        EXPECT_EQ(cache().pending(), 0U);
        // The raster it replaces goes at once, unless it is still drawn.
        EXPECT_EQ(cache().count() - count, firstSizeStillDrawn ? 2U : 1U);
        EXPECT_EQ(cache().bytes() - bytes,
                  ((firstSizeStillDrawn ? 500U * 500U : 0U) + 630U * 630U) * 4U);
    }
}

TEST_F(Rasters, AWorkersRasterOfScreensOfPixelsArrivesABandOfRowsAFrameLater) {
    struct Case {
        int side;         // settled
        int laterFrames;  // after the worker's fixed frames
        std::size_t bands;
    };
    int n = 0;
    for (const Case& c : {Case{630, 0, 0}, Case{1400, 1, 2}, Case{1500, 2, 3}}) {
        SCOPED_TRACE(c.side);
        std::string name = "Sprites/Big" + std::to_string(n++);
        Asset("Resources/" + name + ".svg", Svg(500, 500, "#3060ff"));
        auto sprite = LoadSprite(name);
        ASSERT_TRUE(sprite);
        auto side = [&](int size) {
            auto texture = sprite->Raster(size, size);
            return texture ? texture->width() : 0;
        };
        ASSERT_EQ(side(500), 500);
        Step();
        ASSERT_EQ(side(c.side), 500);
        Step();
        for (std::int64_t i = 0; i < RasterCache::kWorkerFrames + c.laterFrames; ++i) {
            EXPECT_EQ(side(c.side), 500) << "frame " << i;
            Step();
        }
        auto texture = sprite->Raster(c.side, c.side);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), c.side);
        EXPECT_EQ(texture->impl().bands.size(), c.bands);
        EXPECT_EQ(cache().pending(), 0U);
        Step();
    }
}

// A level's backdrop, larger than the view, zoomed to half as large again: its raster is held
// to a few screens of pixels, of its own shape, and stays that one raster as it grows on.
TEST_F(Rasters, ASpriteOfManyScreensIsRasterisedAtAFewScreensOfPixels) {
    Asset("Resources/Sprites/Backdrop.svg", Svg(1920, 1120, "#5e9a52"));
    auto sprite = LoadSprite("Sprites/Backdrop");
    ASSERT_TRUE(sprite);
    const double cap = RasterCache::kMaxRasterScreens * 1280 * 720;
    std::vector<int> widths;
    for (int width : {2880, 2880, 3200, 3600}) {
        auto texture = sprite->Raster(width, width * 7 / 12);
        ASSERT_TRUE(texture);
        widths.push_back(texture->width());
        EXPECT_LE(static_cast<double>(texture->width()) * texture->height(), cap * 1.01);
        EXPECT_NEAR(static_cast<double>(texture->width()) / texture->height(), 12.0 / 7, 0.01);
        for (std::int64_t i = 0; i <= RasterCache::kWorkerFrames + 4; ++i) {
            Step();
        }
    }
    EXPECT_EQ(widths, std::vector<int>(4, widths.front()));
    EXPECT_EQ(sprite->rasterCount(), 1);
}

TEST_F(Rasters, ARasterARoundingOffItsSizeIsFoundAgain) {
    // An odd aspect whose scaled height the rasteriser rounds up.
    Asset("Resources/Sprites/Wide.svg", Svg(1920, 1120, "#a0c040"));
    auto sprite = LoadSprite("Sprites/Wide");
    ASSERT_TRUE(sprite);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sprite->Raster(2880, 1680));
        Step();
    }
    EXPECT_EQ(sprite->rasterCount(), 1) << "made once, however the rasteriser rounded it";
    EXPECT_EQ(cache().count(), 1U);
}

TEST_F(Rasters, TheCacheStaysInItsBudgetAcrossSceneLoadsAndDropsWhatTheOldSceneAskedFor) {
    auto scene = [](const std::string& sprite) {
        return std::string(R"({"objects": [{"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera"}]}, {"name": "Piece", "components":
            [{"type": "SpriteRenderer", "sprite": ")") +
               sprite + R"("}]}]})";
    };
    constexpr int kScenes = 4;
    for (int i = 0; i < kScenes; ++i) {
        Asset("Resources/Sprites/P" + std::to_string(i) + ".svg", Svg(700, 700, "#20a040"));
        Asset("Scenes/S" + std::to_string(i) + ".json", scene("Sprites/P" + std::to_string(i)));
    }
    render();
    cache().SetBudget(std::size_t{3} << 20);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kScenes; ++i) {
            ASSERT_TRUE(engine().scenes().LoadNow("S" + std::to_string(i)));
            Step(2);
            // The scene's sprite at a new size, asked twice: its raster goes to the worker.
            auto piece = LoadSprite("Sprites/P" + std::to_string(i));
            ASSERT_TRUE(piece->Raster(600, 600));
            Step();
            ASSERT_TRUE(piece->Raster(600, 600));
            EXPECT_EQ(cache().pending(), 1U);
            ASSERT_TRUE(engine().scenes().LoadNow("S" + std::to_string((i + 1) % kScenes)));
            Step(static_cast<int>(RasterCache::kWorkerFrames) + 1);
            EXPECT_EQ(cache().pending(), 0U);
            EXPECT_EQ(cache().count(), 1U) << "only the new scene's raster, not the old's";
            EXPECT_LE(cache().bytes(), cache().budget());
        }
    }
}

}  // namespace
