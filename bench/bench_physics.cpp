// The cost of one physics step of a busy level: about 30 bodies (frogs walking by their
// transforms, snails and stones they push, doors, walls, buttons, tiles and a pond as
// triggers) with the trigger reports; and of the overlap queries the frogs make each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using engine::RigidbodyType2D;
using engine::Vec2;

// Builds a small level of colliders and times physics steps at rest, steps with moving frogs, and
// the frogs' overlap queries. Each benchmark makes its own Level, whose constructor starts the
// engine, fills the world and runs one step before any timing. MoveFrogs shifts the frogs through
// their transforms, and the next step has to pick that up. Trigger reports from all objects add up
// in one static count, which outlives a Level.
constexpr int kFrogs = 10;

// Counts reports, so that the trigger hooks have a body.
class Counter : public engine::Component {
  public:
    static inline int reports = 0;

  protected:
    void OnTriggerEnter2D(engine::Collider2D&) override { ++reports; }
    void OnTriggerStay2D(engine::Collider2D&) override { ++reports; }
    void OnTriggerExit2D(engine::Collider2D&) override { ++reports; }
};

// The sandbox is declared first, so it is destroyed last; the pointers below refer to things that
// live in its engine.
struct Level {
    bench_support::BenchEngine sandbox;
    engine::Engine* engine = nullptr;
    engine::PhysicsWorld* physics = nullptr;
    std::vector<engine::GameObject*> frogs;

    Level() {
        // The settings files are written before Start. A layer's number is its place in this list,
        // so the empty names must stay: Water is 4 and Frog is 6, the numbers passed to make
        // below.
        sandbox.Asset("ProjectSettings/Layers.json",
                      R"({"layers": ["Default", "", "", "", "Water", "UI", "Frog", "RedFrog"]})");
        // Frogs do not collide with one another, so their paths may cross.
        sandbox.Asset("ProjectSettings/Physics2D.json",
                      R"({"ignoreLayerCollisions": [["Frog", "Frog"]]})");
        engine = &sandbox.Start();
        engine::RegisterPhysicsComponents(engine->components());
        physics = &engine::PhysicsWorld::Install(*engine);
        auto& world = engine->world();
        auto make = [&](const std::string& name, Vec2 at, int layer) -> engine::GameObject& {
            auto& o = world.CreateObject(name);
            o.transform().SetPosition(at);
            o.SetLayer(layer);
            return o;
        };
        // A trigger reports overlaps without pushing; a collider that is not one is solid.
        auto box = [](engine::GameObject& o, Vec2 size, bool trigger) {
            auto& c = o.AddComponent<engine::BoxCollider2D>();
            c.SetSize(size);
            c.SetIsTrigger(trigger);
        };
        auto circle = [](engine::GameObject& o, float r, bool trigger) {
            auto& c = o.AddComponent<engine::CircleCollider2D>();
            c.SetRadius(r);
            c.SetIsTrigger(trigger);
        };
        circle(make("Pond", {6, 0}, 4), 1.5F, true);
        for (int i = 0; i < 4; ++i) {  // walls and doors
            auto& door =
                make("Door" + std::to_string(i), {-6.0F + 4.0F * static_cast<float>(i), 3}, 0);
            door.AddComponent<engine::Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
            box(door, {0.2F, 2}, false);
        }
        // The tiles stand at x = -7 to 7 in steps of 2 and cover y from -2.5 to -1.5. Frogs start
        // at y = -1 with radius 0.3, so they begin just clear of them.
        for (int i = 0; i < 8; ++i) {  // buttons and fragile tiles
            auto& tile =
                make("Tile" + std::to_string(i), {-7.0F + 2.0F * static_cast<float>(i), -2}, 0);
            box(tile, {1, 1}, true);
            tile.AddComponent<Counter>();
        }
        for (int i = 0; i < 6; ++i) {  // snails and stones
            auto& o =
                make("Snail" + std::to_string(i), {-5.0F + 2.0F * static_cast<float>(i), 0}, 0);
            auto& rb = o.AddComponent<engine::Rigidbody2D>();
            // Damping slows a pushed snail down instead of letting it slide on.
            rb.SetLinearDamping(4);
            circle(o, 0.3F, false);
        }
        for (int i = 0; i < kFrogs; ++i) {
            auto& frog =
                make("Frog" + std::to_string(i), {-6.0F + 1.3F * static_cast<float>(i), -1}, 6);
            frog.AddComponent<engine::Rigidbody2D>().SetFreezeRotation(true);
            circle(frog, 0.3F, false);
            frog.AddComponent<Counter>();
            frogs.push_back(&frog);
        }
        // The first step takes in all the new colliders, so it is done before timing.
        physics->Step();
    }

    // Every frog hops a little along its own circle, as frogs do when the player drags them.
    void MoveFrogs(std::int64_t tick) {
        for (std::size_t i = 0; i < frogs.size(); ++i) {
            // The heading turns 0.05 radians per tick and each step is 0.08 long, so an unhindered
            // frog traces a circle of radius 0.08 / 0.05 = 1.6 in about 126 ticks. Adding i gives
            // each frog a different heading.
            float a = 0.05F * static_cast<float>(tick) + static_cast<float>(i);
            Vec2 p = frogs[i]->transform().position().xy();
            frogs[i]->transform().SetPosition(
                Vec2{p.x + 0.08F * std::cos(a), p.y + 0.08F * std::sin(a)});
        }
    }
};

void BM_PhysicsStepAtRest(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.physics->Step();
    }
    // The number is of colliders: 1 pond, 4 doors, 8 tiles, 6 snails and 10 frogs make 29.
    state.counters["bodies"] = static_cast<double>(level.physics->colliderCount());
}
BENCHMARK(BM_PhysicsStepAtRest);

void BM_PhysicsStepFrogsMoving(benchmark::State& state) {
    Level level;
    std::int64_t tick = 0;
    // Reset after Level is built, so that reports from its first step or from an earlier run are
    // not counted.
    Counter::reports = 0;
    for (auto _ : state) {
        level.MoveFrogs(++tick);
        level.physics->Step();
    }
    // tick equals the number of timed steps, so this is already an average: 120 reports in 60
    // steps give 2.
    state.counters["reports/step"] =
        benchmark::Counter(static_cast<double>(Counter::reports) / static_cast<double>(tick));
    state.counters["triggerPairs"] = static_cast<double>(level.physics->triggerPairCount());
}
BENCHMARK(BM_PhysicsStepFrogsMoving);

// What the frogs ask in one frame: two one-hit circle queries each and a point query.
void BM_FrogQueriesPerFrame(benchmark::State& state) {
    Level level;
    const auto frogMask = level.engine->layers().Mask({"Frog"});
    std::int64_t tick = 0;
    for (auto _ : state) {
        // No physics step runs in this loop; the figure covers the moves and 3 queries for each of
        // the 10 frogs.
        level.MoveFrogs(++tick);
        for (auto* frog : level.frogs) {
            Vec2 p = frog->transform().position().xy();
            benchmark::DoNotOptimize(level.physics->OverlapPointAll(p));
            // The mask limits this query to the Frog layer; the other two pass none.
            benchmark::DoNotOptimize(level.physics->OverlapCircle(p, 0.15F, frogMask));
            benchmark::DoNotOptimize(level.physics->OverlapCircleAll(p, 1.2F));
        }
    }
}
BENCHMARK(BM_FrogQueriesPerFrame);

}  // namespace

BENCHMARK_MAIN();
