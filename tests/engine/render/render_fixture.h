#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

namespace render_test {

// An SVG of `w` by `h` pixels: one colour, or two halves side by side.
inline std::string Svg(int w, int h, const std::string& left, const std::string& right = "") {
    std::string half = std::to_string(w / 2);
    std::string body = right.empty()
                           ? "<rect width='" + std::to_string(w) + "' height='" +
                                 std::to_string(h) + "' fill='" + left + "'/>"
                           : "<rect width='" + half + "' height='" + std::to_string(h) +
                                 "' fill='" + left + "'/><rect x='" + half + "' width='" + half +
                                 "' height='" + std::to_string(h) + "' fill='" + right + "'/>";
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + body + "</svg>";
}

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kBlue{0, 0, 1, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kSky{0.2F, 0.4F, 0.6F, 1};

inline std::string Describe(engine::Color c) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r),
                  static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
    return text;
}

// Colours within a few steps of 255 of each other (alpha not compared).
inline ::testing::AssertionResult SameColor(engine::Color got, engine::Color want) {
    constexpr float kTolerance = 0.03F;
    bool same = std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
                std::abs(got.b - want.b) <= kTolerance;
    if (same) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << Describe(got) << ", want " << Describe(want);
}

// A headless render system on the fixture's engine, a camera looking at the origin and
// helpers to place sprites. At the camera's size of 5, a 100-pixel sprite (one world unit) is
// 72 pixels of the 1280x720 view.
class RenderFixture : public testing_support::EngineFixture {
  protected:
    engine::RenderSystem& render() {
        if (!render_) {
            render_ = &engine::RenderSystem::Install(engine(), {.headless = true});
        }
        return *render_;
    }

    engine::Camera& AddCamera(engine::Color background = kSky, engine::Vec3 at = {0, 0, -10}) {
        render();
        auto& object = engine::CreateGameObject("Main Camera");
        object.transform().SetPosition(at);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.backgroundColor = background;
        return camera;
    }

    std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
        render();
        return engine().resources().Get<engine::Sprite>(path);
    }

    engine::SpriteRenderer& AddSprite(const std::string& path, engine::Vec3 at,
                                      const std::string& name = "Sprite") {
        auto sprite = LoadSprite(path);
        EXPECT_TRUE(sprite) << path;
        auto& object = engine::CreateGameObject(name);
        object.transform().SetPosition(at);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = sprite;
        return renderer;
    }

    // The colour drawn where the world point `world` is, after the last frame.
    engine::Color At(engine::Vec3 world) {
        engine::Vec2 p = engine::Camera::main()->WorldToScreenPoint(world);
        return render().ReadPixel(static_cast<int>(std::floor(p.x)),
                                  static_cast<int>(std::floor(p.y)));
    }

  private:
    engine::RenderSystem* render_ = nullptr;
};

}  // namespace render_test
