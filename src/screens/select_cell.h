#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// One cell of the level strip: shows its level's state (locked, not yet won, won, current)
// and enters the level when tapped. A tap on a locked cell shakes it and shows its lock mark,
// without a sound.
class SelectCell : public engine::Component {
  public:
    static constexpr int kNumberFontSize = 70;
    static constexpr int kLockedFontSize = 45;
    static constexpr std::int32_t kLockedTextId = 20;
    static constexpr float kShakeSeconds = 0.35F;
    static constexpr float kShakeStrength = 14;  // canvas units, sideways
    static constexpr float kMarkPopSeconds = 0.25F;

    std::int32_t ID = 0;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::GameObject> frogs;
    engine::Ref<engine::GameObject> lockMark;  // optional

    static void Fields(engine::FieldTable& t);

    bool isCompleted() const;
    bool isUnlocked() const;
    engine::RectTransform* rectTransform() const;

    void OnClick();

  protected:
    void Start() override;

  private:
    void RefuseLocked();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> levelBtn;
    engine::Tween shake_;
};
