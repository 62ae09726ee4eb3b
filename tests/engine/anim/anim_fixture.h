#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/behaviour_registry.h"
#include "engine/core/engine.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_loader.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace anim_test {

// Writes what it is called with into the fixture's journal as "<tag>.<call>@<normalized time>";
// its fields cover the kinds of values content can give a behaviour.
class Noter : public engine::StateMachineBehaviour {
  public:
    std::string tag;
    float threshold = 0;
    bool flag = false;
    engine::Vec3 offset;
    std::shared_ptr<engine::Sprite> picture;
    std::vector<std::string>* journal = nullptr;
    int updates = 0;

    static void Fields(engine::BehaviourFieldTable& t) {
        t.Add("tag", &Noter::tag)
            .Add("threshold", &Noter::threshold)
            .Add("flag", &Noter::flag)
            .Add("offset", &Noter::offset)
            .Add("picture", &Noter::picture);
    }

    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& s) override {
        Note("Enter", s);
    }
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& s) override {
        ++updates;
        Note("Update", s);
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& s) override {
        Note("Exit", s);
    }

  private:
    void Note(const char* call, const engine::AnimatorStateInfo& s) {
        if (journal) {
            char time[32];
            std::snprintf(time, sizeof time, "%.2f", static_cast<double>(s.normalizedTime));
            journal->push_back(tag + "." + call + "@" + time);
        }
    }
};

// A derived behaviour with its base's fields and one of its own: destroys its animator's
// object in its `limit`-th update.
class Destroyer : public Noter {
  public:
    int limit = 0;
    static void Fields(engine::BehaviourFieldTable& t) {
        Noter::Fields(t);
        t.Add("limit", &Destroyer::limit);
    }
    void OnStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo& s) override {
        Noter::OnStateUpdate(a, s);
        if (updates == limit) {
            engine::Destroy(a.gameObject());
        }
    }
};

inline std::string Svg(const std::string& colour) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
           "height='10' fill='" +
           colour + "'/></svg>";
}

// A headless engine with the sprite loaders and the animation system, sprites "Sprites/A" to
// "Sprites/D", and helpers to write controllers and put animators on objects. The engine's
// frames last 0.02 s; an animator's first frame enters its default state at time 0.
class AnimFixture : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        engine::RegisterSpriteLoaders(engine().resources());
        engine::RegisterRenderComponents(engine().components());
        auto& behaviours = engine::AnimationSystem::Of(engine()).behaviours();
        behaviours.Register<Noter>();
        behaviours.Register<Destroyer>();
        for (const char* name : {"A", "B", "C", "D"}) {
            Asset(std::string("Resources/Sprites/") + name + ".svg", Svg("#808080"));
        }
    }

    std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
        return engine().resources().Get<engine::Sprite>("Sprites/" + name);
    }
    // The name of the sprite a renderer shows ("A"), or "" for none.
    static std::string Shown(const engine::SpriteRenderer& r) {
        if (!r.sprite) {
            return "";
        }
        const std::string& path = r.sprite->resourcePath();
        return path.substr(path.rfind('/') + 1);
    }

    std::shared_ptr<engine::AnimatorController> Controller(const std::string& json,
                                                           const std::string& path = "Anims/T") {
        Asset("Resources/" + path + ".controller.json", json);
        return std::dynamic_pointer_cast<engine::AnimatorController>(
            engine().resources().LoadChecked(path));
    }

    // An object "Frog" with a sprite renderer, a child "Body" with another, and an animator
    // on the root playing `controller`.
    engine::Animator& Animated(std::shared_ptr<engine::AnimatorController> controller,
                               const std::string& name = "Frog") {
        auto& root = engine::CreateGameObject(name);
        root.AddComponent<engine::SpriteRenderer>();
        auto& body = engine::CreateGameObject("Body");
        body.transform().SetParent(&root.transform(), false);
        body.AddComponent<engine::SpriteRenderer>();
        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }
    static engine::SpriteRenderer& RendererOf(engine::Animator& a) {
        return *a.GetComponent<engine::SpriteRenderer>();
    }
    static engine::Transform& Body(engine::Animator& a) { return *a.transform().Find("Body"); }

    // Points every Noter of the animator at the journal.
    void Listen(engine::Animator& a) {
        for (auto* n : a.GetBehaviours<Noter>()) {
            n->journal = &journal;
        }
    }

    std::size_t Errors() const {
        std::size_t n = 0;
        for (const auto& line : const_cast<AnimFixture*>(this)->log().Lines()) {
            n += line.level == engine::LogLevel::Error ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> journal;
};

}  // namespace anim_test
