// What a player sees from the launch to level 1, read from the real game run headless by an
// input script: the loading screen's title, every frame of the way from the terms to the
// level, and the tutorial's hand and arrow over the pieces they name.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "gameplay/water_pool.h"
#include "screens/game_panel.h"
#include "screens/login_panel.h"
#include "screens/service_term_panel.h"
#include "screens/tutorial_panel.h"
#include "support/png_pixels.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

constexpr const char* kIntoLevelOne =
    "{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n"
    "{\"waitScene\": \"Level1\", \"timeout\": 10}\n{\"waitObject\": \"PauseBtn\", \"timeout\": "
    "5}\n";

// The panel drawn last on the canvas that `panel` stands on: panels draw layer by layer, and
// in a layer in their order.
const engine::GameObject* TopPanel(const engine::Component& panel) {
    const engine::Transform* layer = panel.transform().parent();
    const engine::Transform* canvas = layer ? layer->parent() : nullptr;
    if (!canvas) {
        return nullptr;
    }
    const engine::GameObject* top = nullptr;
    for (const engine::Transform* each : canvas->children()) {
        for (const engine::Transform* child : each->children()) {
            if (child->gameObject().activeInHierarchy()) {
                top = &child->gameObject();
            }
        }
    }
    return top;
}

// What a frame of the start shows: "terms", "loading" (the loading screen over every other
// panel), "level" with "+hud" and "+tutorial" for the level's panels over it, "blank" for
// the start-up scene with none of these, and "+loading below" when a loading screen is left
// under the level's panels.
std::string ViewOf(engine::Engine& engine) {
    auto* loading = engine.world().FindObjectOfType<LoginPanel>();
    if (loading && TopPanel(*loading) == &loading->gameObject()) {
        return "loading";
    }
    if (engine.world().FindObjectOfType<GameMgr>()) {
        std::string view = "level";
        view += engine.world().FindObjectOfType<GamePanel>() ? "+hud" : "";
        view += engine.world().FindObjectOfType<TutorialPanel>() ? "+tutorial" : "";
        return view + (loading ? "+loading below" : "");
    }
    auto* terms = engine.world().FindObjectOfType<ServiceTermPanel>();
    if (terms && TopPanel(*terms) == &terms->gameObject()) {
        return "terms";
    }
    return "blank";
}

// A point of an interface element, in game-view pixels: (0, 0) its lower left corner, (1, 1)
// its upper right.
engine::Vec2 PointOf(const engine::GameObject& element, engine::Vec2 at) {
    auto* rect = dynamic_cast<const engine::RectTransform*>(&element.transform());
    if (!rect) {
        return {};
    }
    engine::RectF r = rect->screenRect();
    return {r.x + r.w * at.x, r.y + r.h * at.y};
}

class StartView : public ::testing::Test {
  protected:
    void SetUp() override {
        options_.engine.assetsDir = PONDHOP_SOURCE_ASSETS;
        options_.engine.dataDir = folders_.path() / "data";
        options_.engine.headless = true;
        options_.engine.fixedDt = 1.0 / 60;
        options_.engine.seed = 3;
    }

    int Run(const std::string& steps, const std::function<void(engine::Engine&)>& watch) {
        folders_.Write("run.jsonl", steps);
        options_.script = folders_.path() / "run.jsonl";
        return app::RunGame(options_, [&watch](engine::Engine& engine) {
            engine.AddHook(engine::Phase::Render, [&watch, &engine] { watch(engine); });
        });
    }
    fs::path File(const char* name) const { return folders_.path() / name; }

    testing_support::TempDir folders_;
    app::CommandLine options_;
};

template <class T>
void Note(std::vector<T>& list, const T& value) {
    if (list.empty() || !(list.back() == value)) {
        list.push_back(value);
    }
}

TEST_F(StartView, TheLoadingScreenShowsTheGameNameOnItsBanner) {
    std::optional<engine::RectF> logo;  // the title art, in game-view pixels
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"click\": \"AcceptBtn\"}\n"
                  "{\"waitObject\": \"ProgressImg\", \"timeout\": 5}\n"
                  "{\"screenshot\": \"" +
                      File("loading.png").string() + "\"}\n{\"quit\": 0}\n",
                  [&logo](engine::Engine& engine) {
                      if (auto* art = engine.world().Find("Logo")) {
                          auto* rect = dynamic_cast<engine::RectTransform*>(&art->transform());
                          logo = rect->screenRect();
                      }
                  }),
              0);
    ASSERT_TRUE(logo);
    auto shot = testing_support::ReadBrightnesses(File("loading.png"));
    ASSERT_TRUE(shot);
    // The banner's face inside its wooden rim (x 250-710, y 392-446 of the 960x520 art): the
    // name is cream letters outlined in dark brown, the bare wood neither.
    int cream = 0;
    int dark = 0;
    int all = 0;
    for (float u = 250; u < 710; u += 2) {
        for (float v = 392; v < 446; v += 2) {
            auto x = static_cast<int>(logo->x + logo->w * u / 960);
            auto y = shot->height - 1 - static_cast<int>(logo->y + logo->h * (1 - v / 520));
            int b = shot->At(x, y);
            cream += b > 690 ? 1 : 0;
            dark += b < 300 ? 1 : 0;
            ++all;
        }
    }
    EXPECT_GT(cream, all / 10) << "cream letters on the banner";
    EXPECT_GT(dark, all / 10) << "their outline";
}

TEST_F(StartView, TheCreamDialogsGlossEndsBeforeItsTitle) {
    std::optional<engine::RectF> title;  // the terms' title label, in game-view pixels
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"wait\": 1.2}\n"
                  "{\"screenshot\": \"" +
                      File("terms.png").string() + "\"}\n{\"quit\": 0}\n",
                  [&title](engine::Engine& engine) {
                      if (auto* label = engine.world().Find("Title")) {
                          auto* rect = dynamic_cast<engine::RectTransform*>(&label->transform());
                          title = rect->screenRect();
                      }
                  }),
              0);
    ASSERT_TRUE(title);
    auto shot = testing_support::ReadBrightnesses(File("terms.png"));
    ASSERT_TRUE(shot);
    // Along the title's rows, the white gloss (brighter than the cream face) lies left of the
    // title's first dark letter, with room to spare.
    int firstLetter = shot->width;
    int lastGloss = -1;
    for (int y = shot->height - static_cast<int>(title->y + title->h);
         y < shot->height - static_cast<int>(title->y); ++y) {
        for (auto x = static_cast<int>(title->x); x < static_cast<int>(title->x + title->w); ++x) {
            int b = shot->At(x, y);
            if (b < 300) {
                firstLetter = std::min(firstLetter, x);
            } else if (b > 745) {
                lastGloss = std::max(lastGloss, x);
            }
        }
    }
    ASSERT_LT(firstLetter, shot->width) << "no title letters found";
    EXPECT_LT(lastGloss, firstLetter - 20) << "the gloss runs into the title";
}

// The accept button pulses a few times and rests at its own size, so that a phone left on
// the terms stops drawing; a touch anywhere starts the pulses again.
TEST_F(StartView, TheAcceptButtonPulsesAFewTimesThenRestsUntilTheScreenIsTouched) {
    struct Seen {
        double at;
        float scale;
    };
    std::vector<Seen> seen;
    double touchedAt = 0;
    ASSERT_EQ(Run("{\"waitObject\": \"AcceptBtn\", \"timeout\": 5}\n{\"wait\": 5}\n"
                  "{\"pointer\": \"down\", \"screen\": [20, 20]}\n{\"wait\": 0.1}\n"
                  "{\"pointer\": \"up\", \"screen\": [20, 20]}\n{\"wait\": 5}\n{\"quit\": 0}\n",
                  [&seen, &touchedAt](engine::Engine& engine) {
                      double now = engine.time().unscaledTime();
                      if (engine.input().GetPointerDown()) {
                          touchedAt = now;
                      }
                      if (auto* accept = engine.world().Find("AcceptBtn")) {
                          seen.push_back({now, accept->transform().localScale().x});
                      }
                  }),
              0);
    ASSERT_GT(touchedAt, 0);
    ASSERT_FALSE(seen.empty());
    double first = seen.front().at;
    // Each pulse out to 1.2 and back takes 0.9 s.
    double pulses = ServiceTermPanel::kPulses * 0.9;
    auto largest = [&seen](double from, double to) {
        float most = 0;
        for (const Seen& s : seen) {
            if (s.at >= from && s.at < to) {
                most = std::max(most, s.scale);
            }
        }
        return most;
    };
    EXPECT_GT(largest(first, first + pulses), 1.19F) << "pulsing at first";
    EXPECT_FLOAT_EQ(largest(first + pulses + 0.1, touchedAt), 1.0F) << "at rest until touched";
    EXPECT_GT(largest(touchedAt, touchedAt + pulses), 1.19F) << "pulsing again once touched";
    EXPECT_FLOAT_EQ(largest(touchedAt + pulses + 0.1, seen.back().at + 1), 1.0F) << "at rest again";
}

TEST_F(StartView, FromAcceptToLevelOneEveryFrameShowsTheLoadingScreenOrTheWholeLevel) {
    std::vector<std::string> views;
    ASSERT_EQ(Run(std::string(kIntoLevelOne) + "{\"wait\": 0.5}\n{\"quit\": 0}\n",
                  [&views](engine::Engine& engine) {
                      std::string view = ViewOf(engine);
                      // The frames before the terms come up are not the player's doing.
                      if (!views.empty() || view == "terms") {
                          Note(views, view);
                      }
                  }),
              0);
    EXPECT_THAT(views, ElementsAre("terms", "loading", "level+hud+tutorial"));
}

// The tutorial points at the frog, and its arrow lies halfway from the frog to the pond,
// whatever the size of the game view.
struct ViewCase {
    const char* name;
    int width;
    int height;
};

class TutorialPointer : public StartView, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(TutorialPointer, TheHandTouchesTheFrogAndTheArrowLeadsToThePond) {
    const ViewCase view = GetParam();
    // In every frame that shows them, how far the fingertip is from the frog and the arrow's
    // middle from halfway to the pond, in pixels; -1 for never shown.
    float handOff = -1;
    float arrowOff = -1;
    options_.window = {view.width, view.height};
    auto watch = [&](engine::Engine& engine) {
        engine::Camera* camera = engine::Camera::main();
        auto* frog = engine.world().FindObjectOfType<Frog>();
        auto* pond = engine.world().FindObjectOfType<WaterPool>();
        if (!camera || !frog || !pond || engine.world().FindObjectOfType<LoginPanel>()) {
            return;
        }
        engine::Vec2 f = camera->WorldToScreenPoint(frog->transform().position());
        engine::Vec2 p = camera->WorldToScreenPoint(pond->transform().position());
        if (auto* hand = engine.world().Find("Pointer")) {
            // The art's fingertip: (62, 8) of its 160x210 pixels, from the top left.
            engine::Vec2 tip = PointOf(*hand, {62.0F / 160, 1 - 8.0F / 210});
            handOff = std::max(handOff, engine::Vec2::Distance(tip, f));
        }
        if (auto* arrow = engine.world().Find("Arrow")) {
            engine::Vec2 middle = PointOf(*arrow, {0.5F, 0.5F});
            arrowOff = std::max(arrowOff, engine::Vec2::Distance(middle, (f + p) * 0.5F));
        }
    };
    ASSERT_EQ(Run(std::string(kIntoLevelOne) +
                      "{\"wait\": 0.3}\n"
                      "{\"pointer\": \"down\", \"world\": [-2.2, -0.6]}\n{\"wait\": 0.2}\n"
                      "{\"quit\": 0}\n",
                  watch),
              0);
    EXPECT_GE(handOff, 0) << "the hand showed";
    EXPECT_LT(handOff, 2.0F);
    EXPECT_GE(arrowOff, 0) << "the arrow showed";
    EXPECT_LT(arrowOff, 2.0F);
}

INSTANTIATE_TEST_SUITE_P(Views, TutorialPointer,
                         ::testing::Values(ViewCase{"AsItOpens", 1280, 720},
                                           ViewCase{"Smaller", 960, 540},
                                           ViewCase{"TallWindowLetterboxed", 900, 1000},
                                           ViewCase{"Small", 640, 360}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
