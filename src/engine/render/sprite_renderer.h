#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite in the world: centred on the sprite's pivot at the object's position, the
// sprite's world size times the object's scale, turned with it, tinted by `color`. Renderers
// draw by sorting layer (in the project's order), then `sortingOrder`, then creation order.
class SpriteRenderer : public Component {
  public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static void Fields(FieldTable& t);

    // Orders renderers made one after another.
    std::uint64_t creationOrder() const { return sequence_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class SpriteRegistry;
    std::uint64_t sequence_ = 0;
    bool listed_ = false;
};

}  // namespace engine
