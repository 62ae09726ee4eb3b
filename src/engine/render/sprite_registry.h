#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Engine;
class SpriteRenderer;
class World;

// The sprite renderers that are active and enabled, which the render system draws. They add
// and remove themselves as they are enabled and disabled. An engine service, so that it stays
// until the last renderer is gone.
class SpriteRegistry {
  public:
    static SpriteRegistry* Find(Engine& engine);

    // A number that orders renderers by when they were made.
    std::uint64_t NextSequence() { return ++sequence_; }
    void Add(SpriteRenderer& renderer);
    void Remove(SpriteRenderer& renderer);
    // Lists the renderers that were enabled before this registry existed.
    void AdoptExisting(const World& world);
    const std::vector<SpriteRenderer*>& renderers() const { return renderers_; }

  private:
    std::vector<SpriteRenderer*> renderers_;
    std::uint64_t sequence_ = 0;
};

}  // namespace engine
