#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

// A short number drawn in the world with digit sprites ("<font><digit>", e.g.
// "Gameplay/Digits/3"), one child renderer per character, centred on the object, over an
// optional backing sprite one sorting order below. The engine has no text in the world, and a
// weight is only ever digits. Content fields: font, digitWidth, color, backing,
// sortingLayerName, sortingOrder.
class MassLabel : public engine::Component {
  public:
    static void Fields(engine::FieldTable& t);

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    std::string font = "Gameplay/Digits/";
    float digitWidth = 0.22F;
    engine::Color color{0.36F, 0.2F, 0.08F, 1};
    std::shared_ptr<engine::Sprite> backing;
    std::string sortingLayerName = "Floor";
    int sortingOrder = 2;

  private:
    std::string text_;
    std::vector<engine::Ref<engine::SpriteRenderer>> glyphs_;
    engine::Ref<engine::SpriteRenderer> backing_;
};
