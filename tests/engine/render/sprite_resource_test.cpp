/*
 * Checks how sprite files become textures. An SVG is rasterised at the size asked for, while a PNG
 * keeps its own pixels and is stretched in drawing. The tests load a sprite by its path under
 * Resources, without the extension, and call Raster directly or let a renderer do it; rasterCount
 * tells a new texture from a reused one. Files that cannot be decoded, and sprites that outlive
 * the render system, must give nothing instead of a crash.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace render_test;

class SpriteResources : public RenderFixture {
  protected:
    // A PNG of `w` by `h` pixels, red on the left half and blue on the right.
    void WritePng(const fs::path& relative, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(s);
        // The right part takes what the left leaves, so an odd width is still fully covered: 5
        // splits into 2 and 3.
        SDL_Rect left{0, 0, w / 2, h};
        SDL_Rect right{w / 2, 0, w - w / 2, h};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        fs::path file = assetsDir() / relative;
        fs::create_directories(file.parent_path());
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        // The file appears after the engine has started, so the resources are scanned again before
        // a test asks for it by path.
        engine().resources().Rescan();
    }
};

TEST_F(SpriteResources, AnSvgHasItsOwnSizeAndIsRasterisedAtTheSizeAskedFor) {
    Asset("Resources/Sprites/Bar.svg", Svg(200, 50, "#00ff00"));
    auto sprite = LoadSprite("Sprites/Bar");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->resourcePath(), "Sprites/Bar");
    EXPECT_EQ(sprite->pixelSize(), (engine::Vec2{200, 50}));
    EXPECT_EQ(sprite->worldSize(), (engine::Vec2{2, 0.5F}));
    EXPECT_EQ(sprite->pivot(), (engine::Vec2{0.5F, 0.5F}));
    EXPECT_TRUE(sprite->scalable());
    // Twice the image's own 200 by 50. Asking again gives the same texture and leaves the count at
    // 1, and a side of zero or less gives none.
    auto big = sprite->Raster(400, 100);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width(), 400);
    EXPECT_EQ(big->height(), 100);
    EXPECT_EQ(sprite->Raster(400, 100), big);
    EXPECT_EQ(sprite->rasterCount(), 1);
    EXPECT_FALSE(sprite->Raster(0, 10));
    EXPECT_FALSE(sprite->Raster(10, -1));
}

TEST_F(SpriteResources, APngIsLoadedOnceAndScaledWhenDrawn) {
    WritePng("Resources/Sprites/Halves.png", 40, 20);
    auto sprite = LoadSprite("Sprites/Halves");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pixelSize(), (engine::Vec2{40, 20}));
    EXPECT_FALSE(sprite->scalable());
    // The size asked for is ignored: 10 by 10 and 400 by 200 both return the one texture, 40
    // pixels wide.
    auto texture = sprite->Raster(10, 10);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 40);
    EXPECT_EQ(sprite->Raster(400, 200), texture);
    AddCamera();
    auto& renderer = AddSprite("Sprites/Halves", {0, 0});
    // 40 by 20 pixels are 0.4 by 0.2 units, and five times that puts the edges at 1 and 0.5. The
    // points at 0.8 are inside and 1.1 is past the edge.
    renderer.transform().SetLocalScale({5, 5, 1});  // 2 by 1 units
    Step();
    EXPECT_TRUE(SameColor(At({-0.8F, 0.4F}), kRed));
    EXPECT_TRUE(SameColor(At({0.8F, -0.4F}), kBlue));
    EXPECT_TRUE(SameColor(At({1.1F, 0}), kSky));
    EXPECT_EQ(sprite->rasterCount(), 1);
}

TEST_F(SpriteResources, ABrokenImageIsLoggedAndReadsAsMissing) {
    struct Case {
        const char* file;
        const char* path;
        std::string contents;
    };
    // The files break at different points: one is not SVG at all, one stops inside its opening
    // tag, and one has a true PNG signature with no image behind it.
    const Case cases[] = {
        {"Resources/Sprites/Broken.svg", "Sprites/Broken", "this is not an image"},
        {"Resources/Sprites/Cut.svg", "Sprites/Cut", "<svg xmlns='http://www.w3.org/2000/svg'"},
        {"Resources/Sprites/Fake.png", "Sprites/Fake", "\x89PNG\r\n\x1a\n but no more"},
    };
    render();
    for (const Case& c : cases) {
        Asset(c.file, c.contents);
        EXPECT_FALSE(engine().resources().Get<engine::Sprite>(c.path)) << c.file;
        std::string name = fs::path(c.file).filename().string();
        EXPECT_TRUE(log().Contains(name)) << "the log names " << name;
        EXPECT_TRUE(log().Contains(c.path)) << "the log names " << c.path;
    }
    // A scene that names such a sprite is refused as a whole, and the error carries the sprite's
    // path so that the scene can be mended. The Step at the end shows the engine still runs.
    Asset("Scenes/Broken.json", R"({"objects": [{"name": "Frog",
        "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Broken"}]}]})");
    std::string error;
    EXPECT_FALSE(engine().scenes().LoadNow("Broken", &error));
    EXPECT_NE(error.find("Sprites/Broken"), std::string::npos) << error;
    Step();
}

TEST_F(SpriteResources, WithoutARenderSystemRasterGivesNothing) {
    Asset("Resources/Sprites/Red.svg", Svg(100, 100, "#ff0000"));
    auto sprite = LoadSprite("Sprites/Red");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->Raster(50, 50));
    // The 50 by 50 raster was made a moment ago, yet it is not handed out once the render system
    // is gone. Trying 60 by 60 as well covers a size that would have to be made anew.
    engine().services().Remove<engine::RenderSystem>();
    EXPECT_FALSE(sprite->Raster(50, 50));
    EXPECT_FALSE(sprite->Raster(60, 60));
    Step();  // no render hooks left behind
    // The test still holds the sprite here, so Raster must cope with having no engine to look up a
    // render system in.
    Shutdown();
    EXPECT_FALSE(sprite->Raster(50, 50)) << "not even without an engine";
}

}  // namespace
