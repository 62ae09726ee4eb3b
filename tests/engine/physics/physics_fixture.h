/*
 * Gives the physics tests an engine with named layers, helpers that build objects from bodies and
 * colliders, and a component that writes trigger reports down. SetUp writes the layer file and
 * registers the physics components before a test body runs. A test then creates an object with
 * Make, passes it to Body, Circle or Box and, to hear its reports, to Log. The logs made that way
 * share one journal, so the journal shows the order in which reports arrived across objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody2d.h"
#include "support/engine_fixture.h"

namespace physics_test {

// Writes "<object>.<Enter|Stay|Exit>(<other object>)" for each trigger report it hears.
class TriggerLog : public engine::Component {
  public:
    // Borrowed, not owned. While it is null, reports are dropped; Log points it at the fixture's
    // journal.
    std::vector<std::string>* journal = nullptr;

  protected:
    void Note(const char* what, engine::Collider2D& other) {
        if (journal) {
            journal->push_back(name() + "." + what + "(" + other.name() + ")");
        }
    }
    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("Enter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Note("Stay", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("Exit", other); }
};

// A headless engine whose project has the game's layers; each frame is one physics step.
class PhysicsTest : public testing_support::EngineFixture {
  protected:
    // A layer's number is its place in this list, counted from 0, so the constants below must
    // change with it: "Frog" is the seventh entry, hence 6.
    static constexpr const char* kLayers =
        R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Frog",
                       "RedFrog"]})";
    static constexpr int kFrog = 6;
    static constexpr int kRedFrog = 7;
    static constexpr int kWater = 4;

    // Settings are read when the physics world starts, at the first collider or query.
    void Settings(const std::string& json) { Asset("ProjectSettings/Physics2D.json", json); }

    void SetUp() override {
        Asset("ProjectSettings/Layers.json", kLayers);
        engine::RegisterPhysicsComponents(engine().components());
    }

    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Get(engine()); }

    engine::GameObject& Make(const std::string& name, engine::Vec2 at, int layer = 0) {
        auto& o = world().CreateObject(name);
        o.transform().SetPosition(at);
        o.SetLayer(layer);
        return o;
    }
    engine::Rigidbody2D& Body(engine::GameObject& o,
                              engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        auto& rb = o.AddComponent<engine::Rigidbody2D>();
        rb.SetBodyType(type);
        return rb;
    }
    engine::CircleCollider2D& Circle(engine::GameObject& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<engine::CircleCollider2D>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        return c;
    }
    engine::BoxCollider2D& Box(engine::GameObject& o, engine::Vec2 size, bool trigger = false) {
        auto& c = o.AddComponent<engine::BoxCollider2D>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
    TriggerLog& Log(engine::GameObject& o) {
        auto& log = o.AddComponent<TriggerLog>();
        log.journal = &journal;
        return log;
    }
    static engine::Vec2 At(const engine::GameObject& o) { return o.transform().position().xy(); }
    // Keeps the order and any repeats of the query's result, so a test can check both.
    static std::vector<std::string> Names(const std::vector<engine::Collider2D*>& found) {
        std::vector<std::string> names;
        for (auto* c : found) {
            names.push_back(c->name());
        }
        return names;
    }

    // Empty at the start of each test, since googletest builds a new fixture object; a test clears
    // it midway to look at the later reports alone.
    std::vector<std::string> journal;
};

}  // namespace physics_test
