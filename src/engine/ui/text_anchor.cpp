/*
 * Reads a text anchor from its JSON name and turns it into fractions of a rectangle, which depends
 * on the enum running row by row.
 */
#include "engine/ui/text_anchor.h"

#include "engine/core/fields.h"
#include "engine/ui/enum_field.h"

namespace engine {

void from_json(const Json& j, TextAnchor& anchor) {
    ReadEnum(j, anchor,
             {{"UpperLeft", TextAnchor::UpperLeft},
              {"UpperCenter", TextAnchor::UpperCenter},
              {"UpperRight", TextAnchor::UpperRight},
              {"MiddleLeft", TextAnchor::MiddleLeft},
              {"MiddleCenter", TextAnchor::MiddleCenter},
              {"MiddleRight", TextAnchor::MiddleRight},
              {"LowerLeft", TextAnchor::LowerLeft},
              {"LowerCenter", TextAnchor::LowerCenter},
              {"LowerRight", TextAnchor::LowerRight}});
}

Vec2 AnchorFraction(TextAnchor anchor) {
    auto i = static_cast<int>(anchor);
    // The remainder is the column and the quotient the row from the top, hence the subtraction:
    // MiddleRight is 5, giving column 2, row 1 and (1, 0.5).
    return {static_cast<float>(i % 3) * 0.5F, 1.0F - static_cast<float>(i / 3) * 0.5F};
}

}  // namespace engine
