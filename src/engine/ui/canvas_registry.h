#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Engine;

// The enabled root canvases of one engine, kept as an engine service so that the event
// system and the pointer queries find them without searching the world.
class CanvasRegistry {
  public:
    static CanvasRegistry& Of(Engine& engine);

    std::uint64_t Add(Canvas& canvas);
    void Remove(const Canvas& canvas);
    // Lowest sortingOrder first; among equals, the one enabled first. Later ones draw on top.
    std::vector<Canvas*> InDrawOrder() const;

  private:
    std::vector<Canvas*> canvases_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace engine
