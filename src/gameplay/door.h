#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

class FloorButton;

// A door that follows its buttons every frame: open while one is pressed (pressToOpen), or
// closed while one is pressed. A closed door's collider is solid; an open door's is off.
// Content fields: pressToOpen, openedSprite, closedSprite, buttons.
class Door : public engine::Component {
  public:
    static void Fields(engine::FieldTable& t);

    void SpawnEffect();
    bool IsOpened() const { return isOpened; }

    bool pressToOpen = true;
    std::shared_ptr<engine::Sprite> openedSprite;
    std::shared_ptr<engine::Sprite> closedSprite;
    std::vector<engine::Ref<FloorButton>> buttons;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool isOpened = false;
    engine::Ref<engine::SpriteRenderer> spRenderer;
    int defaultLayer = 0;
    engine::Ref<engine::Collider2D> col2D;
};
