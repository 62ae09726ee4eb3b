#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

// Ties each button to the gates it drives by a mark they share. The links come from the doors'
// own button lists, so every level gets its marks without hand work: the n-th button the doors
// name shows mark n ("<marks><n>", n from 1), and each door shows the marks of all its buttons in
// a row along its length ("Hor" in a door's name lays the row across, as the door lies). Marks
// are "LinkMark" children, kept at markSize whatever the piece's scale. A door's marks are drawn
// over fences, so that a fence beside it never hides them; a button's are drawn on the floor,
// under the frog that sits on the button. Content fields: marks, markCount, buttonOffset,
// doorSpacing, markSize, sortingLayerName, sortingOrder, buttonSortingLayerName,
// buttonSortingOrder.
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

  private:
    void AddMark(engine::Transform& piece, int index, engine::Vec2 worldOffset,
                 const std::string& layer, int order) const;
};
