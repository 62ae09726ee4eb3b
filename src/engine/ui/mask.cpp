/*
 * Binds the mask's one field for loading by name.
 */
#include "engine/ui/mask.h"

#include "engine/core/fields.h"

namespace engine {

void Mask::Fields(FieldTable& t) {
    t.Add("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
