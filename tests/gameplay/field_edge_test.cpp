// The edges of the field in the real game, headless: a frog held and dragged far past an edge
// or a corner of the view, out of the window, stays wholly in the view (its sprite, not only
// its collider), and the level goes on.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "level_run.h"

namespace {

// Level 1's camera: 4.5 world units above and below its centre on a 16:9 view.
constexpr float kViewHalfWidth = 8;
constexpr float kViewHalfHeight = 4.5F;

struct EdgeCase {
    const char* name;
    bool sideways;                              // towards the left or right edge (or a corner)
    std::vector<std::pair<float, float>> path;  // world points the held pointer passes, in order
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

std::string PointerAt(const char* what, std::pair<float, float> at) {
    return "{\"pointer\": \"" + std::string(what) + "\", \"world\": [" + std::to_string(at.first) +
           ", " + std::to_string(at.second) + "]}\n";
}

class FieldEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(FieldEdge, AFrogDraggedFarPastTheEdgeStaysInTheView) {
    const EdgeCase& c = GetParam();
    level_test::LevelRun run("Level1", 1.0 / 60);
    run.options.engine.frames = 60 * 40;
    std::string steps =
        "{\"waitScene\": \"Level1\", \"timeout\": 5}\n{\"waitObject\": \"PauseBtn\", "
        "\"timeout\": 5}\n{\"wait\": 0.5}\n" +
        PointerAt("down", {-2.2F, -0.6F}) + "{\"wait\": 0.1}\n";
    for (const auto& at : c.path) {
        steps += PointerAt("move", at) + "{\"wait\": 1.5}\n";
    }
    steps += "{\"wait\": 4}\n" + PointerAt("up", c.path.back()) + "{\"wait\": 1}\n{\"quit\": 0}\n";
    run.Script(steps);

    float farthestX = 0;
    float farthestY = 0;
    bool lost = false;
    float radius = 0;
    float pokesOut = 0;  // how far the frog's sprite reached past an edge of the view
    float halfWidth = 0;
    ASSERT_EQ(run.Run([&](engine::Engine& e) {
        e.AddHook(engine::Phase::Render, [&] {
            if (!e.world().FindObjectOfType<GameMgr>()) {
                return;
            }
            engine::GameObject* frog = e.world().Find("Frog1");
            if (!frog) {
                lost = true;
                return;
            }
            if (auto* f = frog->GetComponent<Frog>(); f && f->Collider()) {
                radius = f->Collider()->radius();
            }
            engine::Vec3 p = frog->transform().position();
            if (auto* r = frog->GetComponent<engine::SpriteRenderer>(); r && r->sprite) {
                engine::Vec2 size = r->sprite->worldSize();
                engine::Vec2 pivot = r->sprite->pivot();
                float left = r->flipX ? 1 - pivot.x : pivot.x;
                halfWidth = size.x / 2;
                pokesOut = std::max({pokesOut, size.x * left - (kViewHalfWidth + p.x),
                                     size.x * (1 - left) - (kViewHalfWidth - p.x),
                                     size.y * pivot.y - (kViewHalfHeight + p.y),
                                     size.y * (1 - pivot.y) - (kViewHalfHeight - p.y)});
            }
            farthestX = std::max(farthestX, std::fabs(p.x));
            farthestY = std::max(farthestY, std::fabs(p.y));
        });
    }),
              0)
        << run.Log();
    EXPECT_FALSE(lost) << "the frog left the level (into the pond, or the level ended)";
    ASSERT_GT(radius, 0);
    ASSERT_GT(halfWidth, radius);
    EXPECT_LE(pokesOut, 0.01F) << "world units of the frog's sprite outside the view";
    float xLimit = kViewHalfWidth - halfWidth;
    float yLimit = kViewHalfHeight - halfWidth;
    EXPECT_GE(c.sideways ? farthestX : farthestY, (c.sideways ? xLimit : yLimit) - 1.5F)
        << "the frog followed the pointer to the edge";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FieldEdge,
    testing::Values(EdgeCase{"Left", true, {{-30, -0.6F}}},
                    EdgeCase{"Right", true, {{-2.2F, -3.5F}, {5, -3.5F}, {30, -3.5F}}},
                    EdgeCase{"Top", false, {{-2.2F, 20}}},
                    EdgeCase{"Bottom", false, {{-2.2F, -20}}},
                    EdgeCase{"BottomLeft", true, {{-30, -20}}},
                    EdgeCase{"TopLeft", true, {{-30, 20}}},
                    EdgeCase{"BottomRight", true, {{-2.2F, -3.5F}, {5, -3.5F}, {30, -20}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
