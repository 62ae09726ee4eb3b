/*
 * Declares a weight-driven button whose trigger callbacks keep a list of objects and derive the
 * pressed state from their total mass, for others such as doors to poll through IsPressed.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/mass_label.h"
#include "gameplay/mass_obj.h"

// A pressure plate: pressed while the objects on it weigh at least maxMass together.
// Content fields: maxMass, maxMassTxt, upBtn, downBtn.
class FloorButton : public engine::Component {
  public:
    static constexpr int kVibration = 50;
    static constexpr float kLabelRaise = 0.1F;

    static void Fields(engine::FieldTable& t);

    bool IsPressed() const { return isPressed; }
    // Edits the list only: the pressed state, sprite and label follow at the next Refresh.
    void AddFrog(MassObj* obj);
    void RemoveFrog(MassObj* obj);
    std::int32_t FrogsTotalMass() const;

    std::int32_t maxMass = 1;
    engine::Ref<MassLabel> maxMassTxt;
    std::shared_ptr<engine::Sprite> upBtn;
    std::shared_ptr<engine::Sprite> downBtn;

  protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

  private:
    void Refresh();

    engine::Ref<engine::SpriteRenderer> btnRenderer;
    // Holds an object at most once, which AddFrog ensures by searching before it appends.
    std::vector<engine::Ref<MassObj>> massList;
    bool isPressed = false;
};
