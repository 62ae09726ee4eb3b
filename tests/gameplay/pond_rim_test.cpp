// The pond's rim in the real game, headless: a frog dragged to a point just inside the water
// and held there goes in, whatever scatter its hop takes and wherever its hop comes down.
#include <gmock/gmock.h>

#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "gameplay/game_mgr.h"
#include "level_run.h"

namespace {

struct RimCase {
    const char* name;
    float x, y;  // the held pointer, world units: level 1's pond spans x 1..3.4, y -0.8..0.8
    std::uint64_t seed;
};

void PrintTo(const RimCase& c, std::ostream* os) {
    *os << c.name << " seed " << c.seed;
}

class PondRim : public testing::TestWithParam<RimCase> {};

TEST_P(PondRim, AFrogHeldJustInsideTheWaterGoesIn) {
    const RimCase& c = GetParam();
    level_test::LevelRun run("Level1", 1.0 / 60);
    run.options.engine.frames = 60 * 20;
    run.options.engine.seed = c.seed;
    std::string at = "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
    run.Script(
        "{\"waitScene\": \"Level1\", \"timeout\": 5}\n{\"waitObject\": \"PauseBtn\", "
        "\"timeout\": 5}\n{\"wait\": 0.5}\n{\"pointer\": \"down\", \"world\": [-2.2, -0.6]}\n"
        "{\"wait\": 0.1}\n{\"pointer\": \"move\", \"world\": " +
        at + "}\n{\"wait\": 2}\n{\"pointer\": \"up\", \"world\": " + at +
        "}\n{\"wait\": 0.5}\n{\"quit\": 0}\n");
    int inWater = -1;
    ASSERT_EQ(run.Run([&](engine::Engine& e) {
        e.AddHook(engine::Phase::Render, [&] {
            if (auto* gm = e.world().FindObjectOfType<GameMgr>()) {
                inWater = gm->FrogAmoutInWater();
            }
        });
    }),
              0)
        << run.Log();
    EXPECT_EQ(inWater, 1) << "the frog stayed on the rim";
}

INSTANTIATE_TEST_SUITE_P(
    Rims, PondRim,
    testing::Values(RimCase{"Left", 1.1F, -0.3F, 1}, RimCase{"Left", 1.1F, -0.3F, 2},
                    RimCase{"Left", 1.1F, -0.3F, 3}, RimCase{"Bottom", 2.2F, -0.7F, 1},
                    RimCase{"Bottom", 2.2F, -0.7F, 2}, RimCase{"Top", 2.2F, 0.7F, 4},
                    RimCase{"Corner", 1.1F, -0.7F, 5}, RimCase{"Corner", 1.1F, -0.7F, 6}),
    [](const auto& p) { return std::string(p.param.name) + std::to_string(p.param.seed); });

}  // namespace
