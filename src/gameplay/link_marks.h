#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

// Ties each button to the gates it drives by a mark they share. The links come from the doors'
// own button lists, so every level gets its marks without hand work: the n-th button the doors
// name shows mark n ("<marks><n>", n from 1), and each door shows the marks of all its buttons in
// a row along its length ("Hor" in a door's name lays the row across, as the door lies). Marks
// are "LinkMark" children, kept at markSize whatever the piece's scale, and drawn over fences
// so that a fence beside a big button never hides its mark; while something stands on a button,
// its mark is drawn on the floor instead, under the frog on it. Content fields: marks,
// markCount, buttonOffset, doorSpacing, markSize, sortingLayerName, sortingOrder,
// buttonSortingLayerName, buttonSortingOrder (a pressed-on button's mark).
class FloorButton;

class LinkMarks : public engine::Component {
  public:
    static constexpr const char* kMarkName = "LinkMark";

    static void Fields(engine::FieldTable& t);

    std::string marks = "Sprites/Level/LinkMark";
    int markCount = 6;
    engine::Vec2 buttonOffset{0.34F, 0.3F};
    float doorSpacing = 0.42F;
    float markSize = 1;
    std::string sortingLayerName = "Enviroment";
    int sortingOrder = 2;
    std::string buttonSortingLayerName = "Floor";
    int buttonSortingOrder = 5;  // over the button and its number

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    engine::SpriteRenderer* AddMark(engine::Transform& piece, int index,
                                    engine::Vec2 worldOffset) const;

    std::vector<std::pair<engine::Ref<FloorButton>, engine::Ref<engine::SpriteRenderer>>>
        buttonMarks_;
};
