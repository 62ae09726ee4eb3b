#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/font_lookup.h"
#include "engine/render/sdl_render_system.h"
#include "engine/render/texture.h"
#include "engine/render/texture_impl.h"
#include "engine/render/ttf_text.h"
#include "render_fixture.h"
#include "support/env_scope.h"

namespace {

using engine::TextHAlign;
using namespace render_test;

using testing_support::EnvScope;

class Text : public RenderFixture {
  protected:
    engine::TextRenderer& text() { return render().text(); }

    // Whether drawing `texture` in white on black leaves light pixels inside its box.
    bool HasInk(const engine::Texture& texture) {
        // The overlay holds the texture by reference, so it is removed after its one frame and
        // cannot be called later with a texture that is gone. The black fill covers the whole
        // frame, so light pixels come from the text alone.
        int id = render().AddOverlay(0, [&](engine::Painter& p) {
            p.Fill({0, 0, 1280, 720}, kBlack);
            p.Draw(texture, {10, 10, static_cast<float>(texture.width()),
                             static_cast<float>(texture.height())});
        });
        Step();
        render().RemoveOverlay(id);
        int lit = 0;
        // Looking at every second pixel both ways reads a quarter of the box, which is enough for
        // strokes at these sizes. The box must match the one passed to Draw above.
        for (int y = 10; y < 10 + texture.height(); y += 2) {
            for (int x = 10; x < 10 + texture.width(); x += 2) {
                lit += render().ReadPixel(x, y).r > 0.5F ? 1 : 0;
            }
        }
        return lit > 5;
    }
};

TEST_F(Text, FiveLanguagesRenderWithRealGlyphsAndAreSetOnce) {
    const char* samples[] = {"简体中文", "繁體中文", "English", "ひらがな", "한국어"};
    // The count runs on for the life of the text renderer, so the tests compare differences. Here
    // ten calls to Render must add 5, one for each sample.
    int before = text().renderCount();
    for (const char* sample : samples) {
        auto texture = text().Render(sample, 32, 0, TextHAlign::Left);
        ASSERT_TRUE(texture) << sample;
        EXPECT_GT(texture->width(), 32) << sample;
        EXPECT_GE(texture->height(), 32) << sample;
        EXPECT_TRUE(HasInk(*texture)) << sample;
        EXPECT_EQ(text().Render(sample, 32, 0, TextHAlign::Left), texture) << "a cache hit";
    }
    EXPECT_EQ(text().renderCount() - before, 5);
    EXPECT_FALSE(log().Contains("no font")) << "Noto Sans CJK is installed with fonts-noto-cjk";
}

TEST_F(Text, AScreenshotShowsEveryLanguageInRealGlyphs) {
    // Every sample has characters a Latin-only font lacks; Covers says no box stands in.
    const char* samples[] = {"开始游戏 设置", "開始遊戲 設定", "Start game", "ゲームを始める",
                             "게임 시작"};
    std::vector<std::shared_ptr<engine::Texture>> lines;
    for (const char* sample : samples) {
        EXPECT_TRUE(text().Covers(sample)) << sample;
        lines.push_back(text().Render(sample, 40, 0, TextHAlign::Left));
        ASSERT_TRUE(lines.back()) << sample;
    }
    // These bytes are U+E000, valid UTF-8 for a character without a standard shape. On the next
    // line E5 opens a three-byte sequence and one byte is missing. Covers has to refuse both, or
    // its yes for the samples would mean little.
    EXPECT_FALSE(text().Covers("\xEE\x80\x80")) << "a private-use character has no glyph";
    EXPECT_FALSE(text().Covers("\xE5\xBC")) << "cut-off UTF-8";
    render().AddOverlay(0, [&](engine::Painter& p) {
        p.Fill({0, 0, 1280, 720}, kBlack);
        // The lines start at 600, 490, 380, 270 and 160. The band check below works out the same
        // places from the same 600 and 110, so the numbers have to change together.
        float y = 600;
        for (const auto& line : lines) {
            p.Draw(*line,
                   {40, y, static_cast<float>(line->width()), static_cast<float>(line->height())});
            y -= 110;
        }
    });
    Step();
    // Each line leaves ink in its own band.
    for (int band = 0; band < 5; ++band) {
        int lit = 0;
        // Band 4 starts at 600 - 4 * 110 = 160. The lines are shorter than the 110 between them,
        // so ink from one line is not counted for its neighbour.
        int bottom = 600 - band * 110;
        for (int yy = bottom; yy < bottom + lines[static_cast<std::size_t>(band)]->height();
             yy += 2) {
            for (int x = 40; x < 400; x += 2) {
                lit += render().ReadPixel(x, yy).r > 0.5F ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 20) << samples[band];
    }
    std::filesystem::path shot = dataDir() / "languages.png";
    ASSERT_TRUE(render().SaveScreenshot(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000U);
}

TEST_F(Text, EverySettingIsItsOwnEntry) {
    auto base = text().Render("Pondhop", 24, 0, TextHAlign::Left);
    ASSERT_TRUE(base);
    // Four calls follow that differ from the base in one thing: size, wrap width, alignment or
    // text. One line looks much the same aligned left or right, yet it still gets its own entry,
    // as the alignment is part of the key.
    int before = text().renderCount();
    EXPECT_NE(text().Render("Pondhop", 30, 0, TextHAlign::Left), base);
    EXPECT_NE(text().Render("Pondhop", 24, 40, TextHAlign::Left), base);
    EXPECT_NE(text().Render("Pondhop", 24, 0, TextHAlign::Right), base);
    EXPECT_NE(text().Render("Pondhop!", 24, 0, TextHAlign::Left), base);
    EXPECT_EQ(text().renderCount() - before, 4);
    // Empty text and size 0 give null and are not counted as renders, so the count stays at 4.
    EXPECT_FALSE(text().Render("", 24, 0, TextHAlign::Left));
    EXPECT_FALSE(text().Render("x", 0, 0, TextHAlign::Left));
    EXPECT_EQ(text().renderCount() - before, 4);
}

TEST_F(Text, WrappingMakesMoreLinesAndTheCacheStaysBounded) {
    auto line = text().Render("frogs hop into the pond", 24, 0, TextHAlign::Left);
    auto wrapped = text().Render("frogs hop into the pond", 24, 120, TextHAlign::Center);
    ASSERT_TRUE(line && wrapped);
    // Width is held to the wrap limit and the text goes on below, so the wrapped texture is at
    // least two lines tall.
    EXPECT_LE(wrapped->width(), 120);
    EXPECT_GE(wrapped->height(), 2 * line->height());
    // A newline breaks the line even with no wrap width, and two lines are exactly twice as tall
    // as one.
    auto broken = text().Render("one\ntwo", 24, 0, TextHAlign::Left);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->height(), 2 * line->height());
    // 600 different strings are more than the cache holds, so the line set at the start is pushed
    // out and has to be set again. The last of them, "599", is still there and adds nothing to the
    // count.
    for (int i = 0; i < 600; ++i) {
        text().Render(std::to_string(i), 12, 0, TextHAlign::Left);
    }
    int before = text().renderCount();
    text().Render("frogs hop into the pond", 24, 0, TextHAlign::Left);
    EXPECT_EQ(text().renderCount() - before, 1) << "the oldest entries made way";
    text().Render("599", 12, 0, TextHAlign::Left);
    EXPECT_EQ(text().renderCount() - before, 1) << "recent entries stay";
}

TEST_F(Text, LargeTextsThatChangeKeepNoMoreThanTheCacheBudget) {
    // A log or a counter sets a new text every time; each large texture costs a megabyte.
    auto& ttf = dynamic_cast<engine::TtfText&>(text());
    std::string page;
    for (int line = 0; line < 8; ++line) {
        page += "frogs hop into the pond, one after another\n";
    }
    std::vector<std::weak_ptr<engine::Texture>> made;
    for (int i = 0; i < 40; ++i) {
        auto texture = text().Render(page + std::to_string(i), 40, 0, TextHAlign::Left);
        ASSERT_TRUE(texture);
        made.push_back(texture);
    }
    std::size_t held = 0;
    for (const auto& weak : made) {
        if (auto texture = weak.lock()) {
            held += engine::HeldBytes(*texture);
        }
    }
    ASSERT_FALSE(made.back().expired());
    EXPECT_GT(engine::HeldBytes(*made.back().lock()) * made.size(),
              engine::TtfText::kCachedTextBytes)
        << "the texts together exceed the budget";
    EXPECT_LE(held, engine::TtfText::kCachedTextBytes);
    EXPECT_LT(ttf.cachedTexts(), made.size());
    int before = text().renderCount();
    text().Render(page + "39", 40, 0, TextHAlign::Left);
    EXPECT_EQ(text().renderCount(), before) << "the latest text stays";
}

TEST_F(Text, OneFaceServesEverySizeAsIfOpenedAtIt) {
    // Best fit tries size after size; each open face of the CJK font costs megabytes.
    auto& ttf = dynamic_cast<engine::TtfText&>(text());
    const std::string sample = "このレベルをスキップ Skip";
    const int sizes[] = {40, 12, 33, 12, 64, 18};
    std::vector<engine::Vec2> switched;
    for (int size : sizes) {
        switched.push_back(text().Measure(sample, size, 0));
    }
    for (int size = 10; size < 70; ++size) {
        text().Measure("frogs " + std::to_string(size), size, 0);
    }
    EXPECT_EQ(ttf.openFaces(), 1);
    // A renderer that opens the face at the size measures the same as one switched to it.
    const auto& context = dynamic_cast<engine::SdlRenderSystem&>(render()).context();
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        engine::TtfText fresh(context, {});
        EXPECT_EQ(fresh.Measure(sample, sizes[i], 0), switched[i]) << sizes[i];
    }
}

TEST_F(Text, MeasureIsTheSizeRenderGives) {
    struct Case {
        std::string text;
        int size;
        int wrap;
    };
    // Measuring never sets the text, wrapped or not.
    for (const Case& c : {Case{"Hello", 20, 0}, Case{"水池里的青蛙", 28, 0}, Case{"short", 20, 500},
                          Case{"two\nlines", 20, 0}, Case{"a long line that has to wrap", 20, 100},
                          Case{"このレベルをスキップ", 32, 200}, Case{"개인정보 처리방침", 30, 150},
                          Case{"three\n\nlines", 24, 0}}) {
        // Measure comes before Render in each case. The other way round, it could take the size
        // from a texture already in the cache, and the test would not show that it works the size
        // out itself.
        int before = text().renderCount();
        engine::Vec2 size = text().Measure(c.text, c.size, c.wrap);
        EXPECT_EQ(text().renderCount() - before, 0) << c.text;
        auto texture = text().Render(c.text, c.size, c.wrap, TextHAlign::Left);
        ASSERT_TRUE(texture) << c.text;
        // The sizes must be equal to the pixel, so that a layout made from Measure fits the drawn
        // text. The cases include wraps in scripts without spaces and an empty line in the middle.
        EXPECT_EQ(size, (engine::Vec2{static_cast<float>(texture->width()),
                                      static_cast<float>(texture->height())}))
            << c.text;
    }
    EXPECT_EQ(text().Measure("", 20, 0), (engine::Vec2{}));
}

TEST_F(Text, WithoutNotoSansCjkTheFontPathServesOrTextIsNothing) {
    // The font is looked up while fontconfig still knows it, because the first case below needs
    // the file's path to pass as fontPath.
    auto noto = engine::FindNotoSansCjk();
    ASSERT_TRUE(noto) << "fonts-noto-cjk is installed";
    // From here on fontconfig knows no fonts at all.
    Asset("fonts.conf", "<?xml version='1.0'?><fontconfig></fontconfig>");
    EnvScope config("FONTCONFIG_FILE", (assetsDir() / "fonts.conf").string());
    // If the font could still be found here, the two cases that expect no text would have nothing
    // to show, so the test stops.
    ASSERT_FALSE(engine::FindNotoSansCjk());
    struct Case {
        std::filesystem::path fontPath;
        bool drawn;
    };
    for (const Case& c :
         {Case{noto->file, true}, Case{"", false}, Case{assetsDir() / "no-such-font.ttf", false}}) {
        log().Clear();
        // The font path is given at Install, so each case installs its own system. The log is
        // cleared first, so that the count below covers this case alone.
        auto& system =
            engine::RenderSystem::Install(engine(), {.headless = true, .fontPath = c.fontPath});
        auto texture = system.text().Render("青蛙 frog", 24, 0, TextHAlign::Left);
        EXPECT_EQ(texture != nullptr, c.drawn) << c.fontPath;
        EXPECT_EQ(system.text().Measure("青蛙 frog", 24, 0).x > 0, c.drawn) << c.fontPath;
        // A second text without a font must not log again: two calls to Render and one to Measure
        // leave a single line, or none when the font path works.
        system.text().Render("again", 24, 0, TextHAlign::Left);
        Step();
        int lines = 0;
        for (const auto& line : log().Texts()) {
            lines += line.find("no font for text") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, c.drawn ? 0 : 1) << c.fontPath;
    }
}

}  // namespace
