// A large raster kept as bands of rows must draw as the same raster kept whole, wherever and
// however it is drawn: no row left out at a band's edge, none drawn twice.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/painter.h"
#include "engine/render/sdl_render_system.h"
#include "engine/render/texture_impl.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::RectF;
using engine::Texture;
using namespace render_test;

constexpr int kWidth = 200;
constexpr int kHeight = 300;
// Not a divisor of the height, so the last band is short.
constexpr int kBandRows = 37;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Red grows down the rows, green along the columns, blue in stripes of 10 rows; the alpha
// is the same everywhere.
std::unique_ptr<SDL_Surface, SurfaceDeleter> Pattern(Uint8 alpha) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < kHeight; ++y) {
        auto* row =
            static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < kWidth; ++x) {
            row[4 * x] = static_cast<Uint8>(80 + 175 * y / (kHeight - 1));
            row[4 * x + 1] = static_cast<Uint8>(255 * x / (kWidth - 1));
            row[4 * x + 2] = (y / 10) % 2 == 0 ? 0 : 255;
            row[4 * x + 3] = alpha;
        }
    }
    return surface;
}

class BandedTextures : public RenderFixture {
  protected:
    void SetUp() override {
        Asset("ProjectSettings/SortingLayers.json", R"({"layers": ["Default"]})");
        AddCamera(kBlack);
    }

    const std::shared_ptr<engine::RenderContext>& context() {
        return dynamic_cast<engine::SdlRenderSystem&>(render()).context();
    }

    std::shared_ptr<Texture> Banded(SDL_Surface& surface) {
        auto texture = engine::StartBands(context(), surface, engine::IsOpaque(surface));
        int bands = 0;
        while (!engine::BandsComplete(*texture)) {
            EXPECT_TRUE(engine::AddBand(*texture, surface, kBandRows, nullptr));
            EXPECT_LT(++bands, 100);
        }
        EXPECT_EQ(texture->impl().bands.size(), (kHeight + kBandRows - 1) / kBandRows);
        return texture;
    }

    // The view's pixels after drawing `texture` as asked: every row, every 5th column.
    std::vector<Color> Drawn(const Texture& texture, const RectF& dst, Color tint, bool flipX,
                             const RectF* uv) {
        int id = render().AddOverlay(
            0, [&](engine::Painter& p) { p.Draw(texture, dst, tint, flipX, 0, uv); });
        Step();
        render().RemoveOverlay(id);
        std::vector<Color> pixels;
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; x += 5) {
                pixels.push_back(render().ReadPixel(x, y));
            }
        }
        return pixels;
    }
};

TEST_F(BandedTextures, DrawAsTheWholeTexture) {
    struct Case {
        const char* what;
        RectF dst;
        Color tint;
        bool flipX;
        bool uvPart;
        Uint8 alpha;
        bool scaled = false;
    };
    const Color faded{1, 1, 1, 0.5F};
    const Color tinted{1, 0.5F, 1, 1};
    for (const Case& c : {
             Case{"as it is", {100, 100, kWidth, kHeight}, kWhite, false, false, 255},
             Case{"at a part of a pixel",
                  {100.4F, 99.6F, kWidth, kHeight},
                  kWhite,
                  false,
                  false,
                  255},
             Case{"scaled up past the view's edges",
                  {-300, -200, 1900, 1100},
                  kWhite,
                  false,
                  false,
                  255,
                  true},
             Case{"scaled down", {500, 200, 130.5F, 201.3F}, kWhite, false, false, 255, true},
             Case{"mirrored", {100, 100, 2 * kWidth, 2 * kHeight}, kWhite, true, false, 255},
             Case{"faded", {100, 100, 2 * kWidth, 2 * kHeight}, faded, false, false, 255},
             Case{"tinted", {100, 100, kWidth, kHeight}, tinted, false, false, 255},
             Case{"translucent", {100, 100, 3 * kWidth, 2 * kHeight}, kWhite, false, false, 128},
             Case{"a part of it", {100, 100, 400, 500}, kWhite, false, true, 255, true},
         }) {
        SCOPED_TRACE(c.what);
        auto surface = Pattern(c.alpha);
        auto whole = engine::MakeTexture(context(), *surface);
        ASSERT_TRUE(whole);
        auto banded = Banded(*surface);
        RectF part{0.1F, 0.2F, 0.7F, 0.5F};
        const RectF* uv = c.uvPart ? &part : nullptr;
        std::vector<Color> want = Drawn(*whole, c.dst, c.tint, c.flipX, uv);
        std::vector<Color> got = Drawn(*banded, c.dst, c.tint, c.flipX, uv);
        ASSERT_EQ(got.size(), want.size());
        int differing = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Scaled, each band is filtered on its own, so the stripes' sharp edges may fall a
            // part of a source row apart; a row left out or a band out of place shows in the
            // smooth channels.
            Color g = got[i];
            Color w = want[i];
            if (c.scaled) {
                g.b = 0;
                w.b = 0;
            }
            if (!SameColor(g, w) && ++differing <= 3) {
                ADD_FAILURE() << "pixel " << i << ": " << SameColor(g, w).message();
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
