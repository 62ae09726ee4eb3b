#pragma once

#include <cstdint>
#include <string>

#include "data/base_data.h"

// "LevelConfig.txt": one record per level, ids 1 to N, each naming its scene.
class LevelConfigData : public BaseData {
  public:
    static constexpr const char* kFileName = "LevelConfig.txt";

    LevelConfigData() { InitData(kFileName); }

    const std::string& GetSceneName(std::int32_t id) const { return GetValue(id, "SceneName"); }
};
