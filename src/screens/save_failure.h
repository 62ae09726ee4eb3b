#pragma once

#include <cstdint>

#include "data/player_data_mgr.h"

// What the player sees when the progress or the settings cannot be written: a toast in their
// language, once a run (the store says when), since the log is read by no phone player. The
// store writes again at the next change either way.
struct SaveFailure {
    static constexpr std::int32_t kNoSpaceTextId = 90;
    static constexpr std::int32_t kOtherTextId = 91;

    static void Handle(PlayerDataMgr::WriteFailure failure);
};
