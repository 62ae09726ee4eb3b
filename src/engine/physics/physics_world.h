#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics_settings.h"

class b2World;
class b2Body;
class b2ContactFilter;

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;
class Transform;

inline constexpr std::uint32_t kAllLayers = ~std::uint32_t{0};

// The 2D physics of one engine, without gravity. Installed as a service; it steps in each
// physics step of the frame (Phase::Physics, 0.02 s of game time), before FixedUpdate:
//   1. colliders pending destruction leave (reporting exits);
//   2. transforms moved since the last step move their bodies (swept for dynamic bodies,
//      see Rigidbody2D), shapes follow scale and layer changes; MovePosition targets
//      become velocities for the step;
//   3. the world steps; dynamic and kinematic bodies write their pose to their transforms;
//   4. trigger overlaps are compared with the previous step's and reported: all enters,
//      then all stays, then all exits, each by the pair's collider serials, lower first.
// A trigger pair is two overlapping colliders on different bodies, at least one of them a
// trigger, at least one on a dynamic or kinematic Rigidbody2D, on layers that collide.
// A collider that is disabled or destroyed reports its exits at once (to components still
// active and enabled). Queries see triggers too and return colliders by serial.
class PhysicsWorld {
  public:
    // Installs the world with the project's settings (ProjectSettings/Physics2D.json); throws
    // ContentError for a bad settings file. A second call returns the installed world.
    static PhysicsWorld& Install(Engine& engine);
    static PhysicsWorld* Find(Engine& engine);
    // The installed world, or a new one; a bad settings file is logged and defaults used.
    static PhysicsWorld& Get(Engine& engine);

    struct Key {
      private:
        friend class PhysicsWorld;
        Key() = default;
    };
    PhysicsWorld(Key, Engine& engine, PhysicsSettings settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }
    bool GetLayerCollision(int a, int b) const { return settings_.matrix.Collides(a, b); }
    void SetLayerCollision(int a, int b, bool collide);

    // One step of kFixedDeltaTime; the engine calls it.
    void Step();
    // Moves bodies and shapes to their transforms now (queries do it themselves).
    void SyncTransforms();

    std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = kAllLayers);
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                              std::uint32_t layerMask = kAllLayers);
    Collider2D* OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask = kAllLayers);

    std::int64_t stepCount() const { return steps_; }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t triggerPairCount() const { return contacts_.size(); }

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Contact {
        Ref<Collider2D> a;  // the lower serial
        Ref<Collider2D> b;
        // Each side's objects have heard the enter: they hear the exit.
        bool enteredA = false;
        bool enteredB = false;
    };
    enum class Report { Enter, Stay, Exit };

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void ApplyBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider, bool reportExits);
    // Places the collider's shape again on the body it belongs to now.
    void Rebuild(Collider2D& collider);
    void DropShape(Collider2D& collider);
    void PlaceShape(Collider2D& collider);
    void ApplyMass(Rigidbody2D& body);
    void SyncBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider, bool full);
    // Full: also notices colliders moved under another body.
    void Sync(bool full);
    void PrepareSweep(Rigidbody2D& body);
    void FinishMove(Rigidbody2D& body);
    void WriteBack(Rigidbody2D& body);
    std::vector<std::uint64_t> FindTriggerPairs() const;
    void UpdateTriggers();
    void Deliver(Report report, std::uint64_t key);
    void DeliverExit(const Contact& contact);
    // To the components of the collider's object and of its body's object, while `stands`.
    void Send(Report report, Collider2D& self, Rigidbody2D* body, Collider2D& other,
              const std::function<bool()>& stands);
    bool Live(const Collider2D& c, std::uint32_t layerMask) const;

    Engine& engine_;
    PhysicsSettings settings_;
    std::unique_ptr<b2ContactFilter> filter_;
    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;  // by serial
    std::vector<Rigidbody2D*> bodies_;    // by serial
    std::map<std::uint64_t, Contact> contacts_;
    std::uint32_t nextSerial_ = 1;
    std::int64_t steps_ = 0;
    int hook_ = 0;
};

// Queries on the current engine's physics world, as game code writes them.
struct Physics2D {
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    std::uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     std::uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius,
                                     std::uint32_t layerMask = kAllLayers);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static void SyncTransforms();
};

}  // namespace engine
