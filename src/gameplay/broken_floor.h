#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

// A fragile floor tile: a single object at least bearableMass heavy breaks it; filling stones
// mend it, and maxFilledTimes fillings in a row make it plain floor for good.
// Content fields: isBroken, isFilled, maxFilledTimes, bearableMass, fragileSprite,
// brokenSprite, filledSprite, flatSprite.
class BrokenFloor : public engine::Component {
  public:
    static void Fields(engine::FieldTable& t);

    bool IsBroken() const { return isBroken; }
    bool IsFilled() const { return isFilled; }
    std::int32_t FilledTimes() const { return filledTimes; }
    void OnFilled();

    bool isBroken = false;
    bool isFilled = false;
    std::int32_t maxFilledTimes = 2;
    std::int32_t bearableMass = 5;
    std::shared_ptr<engine::Sprite> fragileSprite;
    std::shared_ptr<engine::Sprite> brokenSprite;
    std::shared_ptr<engine::Sprite> filledSprite;
    std::shared_ptr<engine::Sprite> flatSprite;

  protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

  private:
    void Break();
    void Show(const std::shared_ptr<engine::Sprite>& sprite);

    std::int32_t filledTimes = 0;
    engine::Ref<engine::SpriteRenderer> spRenderer;
};
