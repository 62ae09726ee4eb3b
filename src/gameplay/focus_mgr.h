#pragma once

#include <array>
#include <string_view>

#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "frame/singleton_mono.h"

// Turns the pointer into the game's input: moves the HUD's light circle under it, marks the
// frogs near it as selected and tells whether it is held. While the pause menu, the settings or
// the hint panel covers the level, the level takes no pointer; a pointer outside the game view
// (in the letterbox, or out of the window while held) selects nothing and keeps the steering
// target where the pointer left the view.
class FocusMgr : public GameSingletonMono<FocusMgr> {
  public:
    static constexpr float kFieldHalfWidth = 8.5F;
    static constexpr float kFieldHalfHeight = 3.5F;
    // The panels that stand between the player and the level while they are open.
    static constexpr std::array<std::string_view, 3> kCoveringPanels{"PausePanel", "SettingPanel",
                                                                     "HintPanel"};

    // Tuning only: the light circle is the HUD's, and until it is handed over nothing moves
    // and no frog is selected.
    static void Fields(engine::FieldTable& t);

    bool DontDestory() const override { return false; }

    engine::Vec3 CirclePos() const { return circlePos; }
    bool IsMoving() const { return isMoving; }
    void SetLightCircle(engine::Image* img) { lightCircle = img; }
    engine::Image* LightCircle() const { return lightCircle.get(); }
    // `p` moved into the field the camera shows, at least `below` from its left and bottom edges
    // and `above` from its right and top ones: frogs steer only to where they stay in sight.
    static engine::Vec3 KeepInField(engine::Vec3 p, engine::Vec2 below, engine::Vec2 above);

    float selectRadius = 1.2F;
    engine::Color upColor{1, 0.94F, 0.74F, 1};
    engine::Color downColor{1, 0.86F, 0.3F, 1};

  protected:
    void Update() override;
    void OnAwake() override {}
    void BeforOnDestroy() override {}

  private:
    static bool LevelCovered();
    void MoveLightCircle(engine::Vec2 pointer);
    void Select(engine::Vec2 pointer);

    engine::Vec3 circlePos;
    bool isMoving = false;
    engine::Ref<engine::Image> lightCircle;
};
