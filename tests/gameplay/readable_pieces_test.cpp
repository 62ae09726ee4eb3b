// What a player reads off the pieces of every shipped level, in the real game, headless, once
// the level's HUD is up: each button and the gates it drives carry one mark and distinct buttons
// differ, a button's mark is drawn under a frog on it, closed gates do not look like fences, every
// frog shows its mass, and no piece lies under a control or caption of the HUD.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"
#include "gameplay/broken_floor.h"
#include "gameplay/door.h"
#include "gameplay/filling_stone.h"
#include "gameplay/floor_button.h"
#include "gameplay/frog.h"
#include "gameplay/link_marks.h"
#include "gameplay/snail.h"
#include "gameplay/stump.h"
#include "gameplay/water_pool.h"
#include "level_run.h"
#include "support/png_pixels.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShippedLevelScenes() {
    std::vector<std::string> scenes;
    fs::path dir = fs::path(PONDHOP_SOURCE_ASSETS) / "Scenes";
    for (int n = 1; fs::exists(dir / ("Level" + std::to_string(n) + ".json")); ++n) {
        scenes.push_back("Level" + std::to_string(n));
    }
    return scenes;
}

// Plays `scene` until its HUD has been up a moment and calls `look` once, in that frame.
void LookAtLevel(const std::string& scene, const std::function<void(engine::Engine&)>& look) {
    level_test::LevelRun run(scene, 1.0 / 30);
    run.options.engine.frames = 30 * 20;
    run.Script("{\"waitScene\": \"" + scene + "\", \"timeout\": 5}\n" +
               "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n{\"wait\": 0.3}\n"
               "{\"waitObject\": \"Looked\", \"timeout\": 2}\n{\"quit\": 0}\n");
    bool looked = false;
    ASSERT_EQ(run.Run([&](engine::Engine& e) {
        e.AddHook(engine::Phase::Render, [&] {
            if (looked || !e.world().Find("PauseBtn") ||
                e.world().FindObjectsOfType<Frog>().empty()) {
                return;
            }
            look(e);
            looked = true;
            e.world().CreateObject("Looked");
        });
    }),
              0)
        << run.Log();
    EXPECT_TRUE(looked);
}

std::vector<const engine::Sprite*> MarksOn(const engine::Component& piece) {
    std::vector<const engine::Sprite*> marks;
    for (const engine::Transform* child : piece.transform().children()) {
        if (child->gameObject().name() == LinkMarks::kMarkName) {
            auto* r = child->gameObject().GetComponent<engine::SpriteRenderer>();
            marks.push_back(r ? r->sprite.get() : nullptr);
        }
    }
    return marks;
}

// The part of a sprite's image that shows (alpha above a quarter), as fractions of its size
// from the bottom left: art has clear margins, and a piece beside the HUD is not under it.
engine::RectF InkOf(const engine::Sprite& sprite) {
    static std::map<std::string, engine::RectF> known;
    if (auto it = known.find(sprite.resourcePath()); it != known.end()) {
        return it->second;
    }
    engine::RectF ink{0, 0, 1, 1};
    fs::path file =
        fs::path(PONDHOP_SOURCE_ASSETS) / "Resources" / (sprite.resourcePath() + ".svg");
    if (auto box = testing_support::ReadInkBox(file, 64)) {
        auto w = static_cast<float>(box->width);
        auto h = static_cast<float>(box->height);
        ink = {static_cast<float>(box->left) / w, 1 - static_cast<float>(box->bottom) / h,
               static_cast<float>(box->right - box->left) / w,
               static_cast<float>(box->bottom - box->top) / h};
    }
    known[sprite.resourcePath()] = ink;
    return ink;
}

engine::RectF Part(const engine::RectF& box, engine::RectF ink, bool flipX) {
    if (flipX) {
        ink.x = 1 - ink.x - ink.w;
    }
    return {box.x + box.w * ink.x, box.y + box.h * ink.y, box.w * ink.w, box.h * ink.h};
}

// Where a piece shows, in pixels of the game view, through the level's camera.
engine::RectF ScreenBox(const engine::Camera& camera, const engine::SpriteRenderer& r) {
    engine::Vec2 size = r.sprite->worldSize();
    engine::Vec3 scale = r.transform().lossyScale();
    engine::Vec3 at = r.transform().position();
    engine::Vec2 pivot = r.sprite->pivot();
    float w = size.x * std::abs(scale.x);
    float h = size.y * std::abs(scale.y);
    engine::Vec2 a = camera.WorldToScreenPoint({at.x - w * pivot.x, at.y - h * pivot.y, 0});
    engine::Vec2 b =
        camera.WorldToScreenPoint({at.x + w * (1 - pivot.x), at.y + h * (1 - pivot.y), 0});
    engine::RectF box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                      std::abs(b.y - a.y)};
    return Part(box, InkOf(*r.sprite), r.flipX != (scale.x < 0));
}

// Where a control of the HUD shows: an image's ink in its rectangle, a caption's lines set in
// its box by its alignment, with their outline.
engine::RectF ScreenBox(const engine::Graphic& control) {
    engine::RectF box = control.rectTransform()->screenRect();
    if (const auto* image = dynamic_cast<const engine::Image*>(&control); image && image->sprite) {
        return Part(box, InkOf(*image->sprite), false);
    }
    const auto* text = dynamic_cast<const engine::Text*>(&control);
    auto fit = text ? text->fit() : std::nullopt;
    if (!fit) {
        return box;
    }
    float scale = box.w / std::max(fit->box.x, 1.0F);
    float edge = text->outlineWidth * scale;
    engine::Vec2 size = fit->layout.size * scale;
    engine::Vec2 at = engine::AnchorFraction(text->alignment);
    return {box.x + (box.w - size.x) * at.x - edge, box.y + (box.h - size.y) * at.y - edge,
            size.x + 2 * edge, size.y + 2 * edge};
}

std::string Describe(const engine::RectF& r) {
    return "x " + std::to_string(static_cast<int>(r.x)) + ".." +
           std::to_string(static_cast<int>(r.x + r.w)) + ", y " +
           std::to_string(static_cast<int>(r.y)) + ".." +
           std::to_string(static_cast<int>(r.y + r.h));
}

std::string Path(const engine::GameObject& object) {
    const engine::Transform* parent = object.transform().parent();
    return parent ? parent->gameObject().name() + "/" + object.name() : object.name();
}

// Whether two boxes overlap by more than a hair (edges of soft art that touch do not count).
bool Overlap(const engine::RectF& a, const engine::RectF& b) {
    constexpr float kTouch = 3;  // pixels of a 1280 x 720 view
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h &&
           b.y + kTouch < a.y + a.h;
}

// `box` grown by `by` pixels on every side.
engine::RectF Grown(const engine::RectF& box, float by) {
    return {box.x - by, box.y - by, box.w + 2 * by, box.h + 2 * by};
}

// Pixels kept clear around a button's number: the ink boxes of soft art are rough.
constexpr float kNumberClearance = 12;

// A stump is drawn over the floor: it must leave the number of a button beside it in sight.
void ExpectStumpsLeaveNumbersInSight(engine::Engine& e) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    for (FloorButton* button : e.world().FindObjectsOfType<FloorButton>()) {
        for (auto* glyph : button->gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
            if (glyph->gameObject().name() != "Glyph" || !glyph->sprite) {
                continue;
            }
            for (Stump* stump : e.world().FindObjectsOfType<Stump>()) {
                auto* r = stump->gameObject().GetComponent<engine::SpriteRenderer>();
                EXPECT_FALSE(r && r->sprite &&
                             Overlap(Grown(ScreenBox(*camera, *glyph), kNumberClearance),
                                     ScreenBox(*camera, *r)))
                    << stump->gameObject().name() << " hides the number of "
                    << button->gameObject().name();
            }
        }
    }
}

class ShippedLevel : public testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, ButtonsAndTheirGatesShareAMarkAndGatesAreNotFences) {
    LookAtLevel(GetParam(), [](engine::Engine& e) {
        std::map<const FloorButton*, const engine::Sprite*> markOf;
        for (FloorButton* button : e.world().FindObjectsOfType<FloorButton>(true)) {
            std::vector<const engine::Sprite*> marks = MarksOn(*button);
            ASSERT_LE(marks.size(), 1U) << button->gameObject().name();
            if (!marks.empty()) {
                ASSERT_TRUE(marks[0]) << button->gameObject().name();
                markOf[button] = marks[0];
            }
        }
        std::set<const engine::Sprite*> distinct;
        for (const auto& [button, mark] : markOf) {
            EXPECT_TRUE(distinct.insert(mark).second)
                << button->gameObject().name() << " shares its mark with another button";
        }
        std::set<const engine::Sprite*> fenceLooks;
        for (engine::SpriteRenderer* r : e.world().FindObjectsOfType<engine::SpriteRenderer>()) {
            if (r->gameObject().name().starts_with("Fence")) {
                fenceLooks.insert(r->sprite.get());
            }
        }
        for (Door* door : e.world().FindObjectsOfType<Door>(true)) {
            const std::string& name = door->gameObject().name();
            std::vector<const engine::Sprite*> shown = MarksOn(*door);
            std::set<const engine::Sprite*> expected;
            for (const auto& button : door->buttons) {
                ASSERT_TRUE(button) << name;
                ASSERT_TRUE(markOf.contains(button.get()))
                    << button->gameObject().name() << ", linked to " << name << ", has no mark";
                expected.insert(markOf.at(button.get()));
            }
            EXPECT_EQ(std::set<const engine::Sprite*>(shown.begin(), shown.end()), expected)
                << name << " does not show the marks of its buttons";
            EXPECT_EQ(shown.size(), expected.size()) << name << " shows a mark twice";
            EXPECT_FALSE(fenceLooks.contains(door->closedSprite.get()))
                << name << " looks like a fence when closed";
        }
        EXPECT_EQ(markOf.size(), distinct.size());
    });
}

TEST_P(ShippedLevel, EveryFrogShowsItsMass) {
    LookAtLevel(GetParam(), [](engine::Engine& e) {
        std::vector<Frog*> frogs = e.world().FindObjectsOfType<Frog>();
        ASSERT_FALSE(frogs.empty());
        for (Frog* frog : frogs) {
            const std::string& name = frog->gameObject().name();
            ASSERT_TRUE(frog->massTxt) << name << " has no mass label";
            const MassLabel& label = *frog->massTxt;
            EXPECT_TRUE(label.gameObject().activeInHierarchy()) << name;
            EXPECT_EQ(label.text(), std::to_string(frog->Mass())) << name;
            int glyphs = 0;
            for (const engine::Transform* child : label.transform().children()) {
                auto* r = child->gameObject().GetComponent<engine::SpriteRenderer>();
                if (r && child->gameObject().activeInHierarchy() &&
                    child->gameObject().name() == "Glyph") {
                    EXPECT_TRUE(r->sprite) << name;
                    ++glyphs;
                }
            }
            EXPECT_EQ(glyphs, static_cast<int>(label.text().size())) << name;
        }
    });
}

template <class T>
void AddPieces(engine::Engine& e, std::vector<const engine::SpriteRenderer*>& pieces) {
    for (T* piece : e.world().FindObjectsOfType<T>()) {
        if (auto* r = piece->gameObject().template GetComponent<engine::SpriteRenderer>();
            r && r->sprite) {
            pieces.push_back(r);
        }
    }
}

TEST_P(ShippedLevel, NoPieceLiesUnderTheHud) {
    LookAtLevel(GetParam(), [](engine::Engine& e) {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        engine::GameObject* hud = e.world().Find("GamePanel");
        ASSERT_TRUE(hud);
        // Every control and caption the HUD shows now, and the hint bubble, which comes up
        // later; the light circle follows the pointer.
        std::vector<const engine::Graphic*> controls;
        const engine::GameObject* bubble = nullptr;
        for (engine::Graphic* g : e.world().FindObjectsOfType<engine::Graphic>(true)) {
            if (g->gameObject().name() == "HintImg" && g->transform().IsChildOf(hud->transform())) {
                bubble = &g->gameObject();
            }
        }
        ASSERT_TRUE(bubble) << "the HUD has no hint bubble";
        for (engine::Graphic* g : e.world().FindObjectsOfType<engine::Graphic>(true)) {
            bool shown = g->gameObject().activeInHierarchy() ||
                         g->transform().IsChildOf(bubble->transform());
            if (shown && g->transform().IsChildOf(hud->transform()) &&
                g->gameObject().name() != "LightCircle") {
                controls.push_back(g);
            }
        }
        ASSERT_GT(controls.size(), 5U);
        std::vector<const engine::SpriteRenderer*> pieces;
        AddPieces<Frog>(e, pieces);
        AddPieces<Snail>(e, pieces);
        AddPieces<FillingStone>(e, pieces);
        AddPieces<Stump>(e, pieces);
        AddPieces<FloorButton>(e, pieces);
        AddPieces<Door>(e, pieces);
        AddPieces<WaterPool>(e, pieces);
        AddPieces<BrokenFloor>(e, pieces);
        ASSERT_FALSE(pieces.empty());
        for (const engine::SpriteRenderer* piece : pieces) {
            engine::RectF box = ScreenBox(*camera, *piece);
            for (const engine::Graphic* control : controls) {
                engine::RectF shows = ScreenBox(*control);
                EXPECT_FALSE(Overlap(box, shows))
                    << piece->gameObject().name() << " lies under the HUD's "
                    << Path(control->gameObject()) << ": " << Describe(box) << " and "
                    << Describe(shows) << " (pixels of a "
                    << camera->WorldToScreenPoint({8, 4.5F, 0}).x << "-wide view)";
            }
        }
    });
}

// Level 9 puts a button that needs two frogs above a stump, for the frogs piled on it.
TEST(StumpBesideAButton, LeavesTheButtonsNumberInSight) {
    LookAtLevel("Level9", ExpectStumpsLeaveNumbersInSight);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, testing::ValuesIn(ShippedLevelScenes()),
                         [](const testing::TestParamInfo<std::string>& level) {
                             return level.param;
                         });

}  // namespace
