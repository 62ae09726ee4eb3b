#pragma once

#include <cstdint>

// The layer a panel is shown on; each is a child of the interface canvas, later ones on top.
enum class E_UI_Layer : std::int32_t {
    Bot = 0,
    Mid = 1,
    Top = 2,
    System = 3,
};
