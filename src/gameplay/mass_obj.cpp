/*
 * Exposes a piece's weight to content as the field "mass".
 */
#include "gameplay/mass_obj.h"

#include "engine/core/fields.h"

void MassObj::Fields(engine::FieldTable& t) {
    t.Add("mass", &MassObj::mass);
}
