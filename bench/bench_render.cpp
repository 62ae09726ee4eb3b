// The cost of one whole engine frame drawn headless with the software renderer at 1280x720:
// a busy world of sprites and a screen-space canvas of images and labels. Also counts the
// SVG rasters and texts set on steady frames, which must be none.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/text.h"

namespace {

constexpr int kWorldSprites = 300;
constexpr int kUiElements = 80;
constexpr int kLabels = 24;  // of the interface elements; the rest are images
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 720;

std::string Svg(int w, int h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + body + "</svg>";
}

// Small sprites of a few shapes, with gradients and strokes so that rasterising is not free.
void WriteContent(testing_support::Sandbox& sandbox) {
    sandbox.Asset("ProjectSettings/SortingLayers.json",
                  R"({"layers": ["Background", "Default", "Foreground"]})");
    sandbox.Asset("Resources/Sprites/Frog.svg",
                  Svg(64, 64,
                      "<defs><radialGradient id='g'><stop offset='0' stop-color='#9f6'/>"
                      "<stop offset='1' stop-color='#363'/></radialGradient></defs>"
                      "<circle cx='32' cy='36' r='26' fill='url(#g)' stroke='#131' "
                      "stroke-width='3'/><circle cx='20' cy='16' r='8' fill='#fff'/>"
                      "<circle cx='44' cy='16' r='8' fill='#fff'/>"
                      "<circle cx='20' cy='16' r='3'/><circle cx='44' cy='16' r='3'/>"));
    sandbox.Asset("Resources/Sprites/LilyPad.svg",
                  Svg(96, 64,
                      "<path d='M48 32 L90 20 A44 30 0 1 1 90 44 Z' fill='#4a3' "
                      "stroke='#272' stroke-width='2'/>"));
    sandbox.Asset("Resources/Sprites/Stump.svg",
                  Svg(48, 80,
                      "<rect x='4' y='10' width='40' height='66' rx='6' fill='#862'/>"
                      "<ellipse cx='24' cy='12' rx='20' ry='8' fill='#ca8' stroke='#642'/>"));
    sandbox.Asset("Resources/Sprites/Fly.svg",
                  Svg(32, 24,
                      "<ellipse cx='16' cy='14' rx='7' ry='5' fill='#222'/>"
                      "<ellipse cx='9' cy='7' rx='6' ry='4' fill='#ccf' opacity='0.7'/>"
                      "<ellipse cx='23' cy='7' rx='6' ry='4' fill='#ccf' opacity='0.7'/>"));
    sandbox.Asset("Resources/UI/Panel.svg",
                  Svg(120, 60,
                      "<rect x='2' y='2' width='116' height='56' rx='12' fill='#fed' "
                      "stroke='#a86' stroke-width='4'/>"));
    sandbox.Asset("Resources/UI/Button.svg",
                  Svg(80, 40,
                      "<defs><linearGradient id='b' x2='0' y2='1'><stop offset='0' "
                      "stop-color='#8cf'/><stop offset='1' stop-color='#36a'/></linearGradient>"
                      "</defs><rect width='80' height='40' rx='10' fill='url(#b)'/>"));
    sandbox.Asset("Resources/UI/Star.svg",
                  Svg(40, 40,
                      "<polygon points='20,2 25,15 39,15 28,24 32,38 20,30 8,38 12,24 1,15 15,15' "
                      "fill='#fc3' stroke='#a70' stroke-width='2'/>"));
}

const std::array<const char*, 8> kLabelTexts = {
    "Level 12",        "Score: 004200", "Tap to hop!", "Settings",
    "青蛙跳跳 第三关", "スコア 1234",   "개구리 점프", "Moves left: 7",
};

// The scene: a camera, the world's sprites spread over the view in three sorting layers, and
// one canvas of images with labels among them.
struct RenderScene {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // every one that is drawn
};

RenderScene Build(testing_support::Sandbox& sandbox, bool turned) {
    WriteContent(sandbox);
    engine::Engine& engine = sandbox.engine();
    engine::RenderSystem::Install(engine, {.headless = true});
    engine::RegisterUiComponents(engine.components());
    engine::World& world = engine.world();
    RenderScene scene;
    auto load = [&](const std::string& path) {
        auto sprite = engine.resources().Get<engine::Sprite>(path);
        if (!sprite) {
            throw std::runtime_error("bench sprite missing: " + path);
        }
        scene.sprites.push_back(sprite);
        return sprite;
    };

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<engine::Camera>();

    std::array worldSprites = {load("Sprites/Frog"), load("Sprites/LilyPad"), load("Sprites/Stump"),
                               load("Sprites/Fly")};
    const std::array<const char*, 3> layers = {"Background", "Default", "Foreground"};
    for (int i = 0; i < kWorldSprites; ++i) {
        auto& object = world.CreateObject("Sprite" + std::to_string(i));
        // A 20 by 15 grid over the view (17.8 by 10 units at the camera's size of 5).
        float x = -8.5F + static_cast<float>(i % 20) * 0.9F;
        float y = -4.6F + static_cast<float>(i / 20) * 0.65F;
        object.transform().SetPosition({x, y, 0});
        if (turned && i % 6 == 0) {
            object.transform().SetRotation(static_cast<float>(i % 90));
        }
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        auto u = static_cast<std::size_t>(i);
        renderer.sprite = worldSprites[u % worldSprites.size()];
        renderer.sortingLayerName = layers[(u / 7) % layers.size()];
        renderer.sortingOrder = (i * 37) % 11 - 5;
        if (i % 3 == 0) {
            renderer.color = {1, 0.6F + 0.1F * static_cast<float>(i % 4), 0.5F, 0.9F};
        }
        renderer.flipX = i % 4 == 1;
        renderer.flipY = i % 10 == 3;
    }

    auto& canvasObject = world.CreateObject("Canvas", std::make_unique<engine::RectTransform>());
    canvasObject.AddComponent<engine::Canvas>();
    std::array uiSprites = {load("UI/Panel"), load("UI/Button"), load("UI/Star")};
    for (int i = 0; i < kUiElements; ++i) {
        auto& object =
            world.CreateObject("Ui" + std::to_string(i), std::make_unique<engine::RectTransform>());
        object.transform().SetParent(&canvasObject.transform(), false);
        auto& rt = static_cast<engine::RectTransform&>(object.transform());
        // A 10 by 8 grid in canvas units (1920x1080 reference).
        float x = -860 + static_cast<float>(i % 10) * 190;
        float y = -450 + static_cast<float>(i / 10) * 125;
        rt.SetAnchoredPosition({x, y});
        // Every third element is a label, up to kLabels of them.
        if (i % 3 == 1 && i / 3 < kLabels) {
            rt.SetSizeDelta({180, 60});
            auto& label = object.AddComponent<engine::Text>();
            auto u = static_cast<std::size_t>(i);
            label.SetText(std::string(kLabelTexts[u % kLabelTexts.size()]) + " #" +
                          std::to_string(i));
            label.SetFontSize(24 + (i % 3) * 4);
            label.alignment = engine::TextAnchor::MiddleCenter;
            label.color = {0.1F, 0.2F, 0.1F, 1};
        } else {
            rt.SetSizeDelta({160 + static_cast<float>(i % 3) * 10, 80});
            auto& image = object.AddComponent<engine::Image>();
            auto u = static_cast<std::size_t>(i);
            if (i % 8 != 0) {  // a few plain coloured rectangles among them
                image.sprite = uiSprites[u % uiSprites.size()];
            }
            image.color = {1, 1, 1, i % 5 == 0 ? 0.8F : 1.0F};
        }
    }
    return scene;
}

int Rasters(const RenderScene& scene) {
    int total = 0;
    for (const auto& sprite : scene.sprites) {
        total += sprite->rasterCount();
    }
    return total;
}

void BM_RenderFrame(benchmark::State& state) {
    bench_support::BenchEngine bench;
    RenderScene scene = Build(bench, state.range(0) != 0);
    engine::Engine& engine = bench.Start();
    // The first frames start components, lay out and rasterise; only steady frames are timed.
    engine.Step();
    engine.Step();
    if (engine.screen().width != kViewWidth || engine.screen().height != kViewHeight) {
        state.SkipWithError("the game view is not 1280x720");
        return;
    }
    engine::TextRenderer& text = engine::RenderSystem::Find(engine)->text();
    int rastersBefore = Rasters(scene);
    int textsBefore = text.renderCount();
    for (auto _ : state) {
        engine.Step();
    }
    // To see what was timed: PONDHOP_BENCH_SHOT=frame.png writes the last frame.
    if (const char* shot = std::getenv("PONDHOP_BENCH_SHOT")) {
        engine::RenderSystem::Find(engine)->SaveScreenshot(shot);
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["svg_rasters_per_frame"] =
        static_cast<double>(Rasters(scene) - rastersBefore) / frames;
    state.counters["texts_set_per_frame"] =
        static_cast<double>(text.renderCount() - textsBefore) / frames;
    state.counters["warmup_svg_rasters"] = rastersBefore;
    state.counters["warmup_texts_set"] = textsBefore;
}
// Argument 1 turns every sixth world sprite, which SDL's software renderer copies and rotates
// on every draw; 0 is the game's usual case of upright sprites.
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
