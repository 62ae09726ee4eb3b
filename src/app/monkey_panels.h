#pragma once

#include <map>
#include <string>

namespace engine {
class World;
}  // namespace engine

namespace app {

// Counts how often each panel a player can open came up: the hint, pause, settings and
// tutorial panels, the level select's exit dialog and the debug panel's groups. A panel is
// counted when it is up at a look after a look that did not see it.
class PanelWatch {
  public:
    void Look(const engine::World& world);
    const std::map<std::string, int>& opens() const { return opens_; }

  private:
    std::map<std::string, bool> up_;
    std::map<std::string, int> opens_;
};

}  // namespace app
