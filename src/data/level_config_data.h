#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/base_data.h"

// "LevelConfig.txt": one record per level, ids 1 to N, each naming its scene.
class LevelConfigData : public BaseData {
  public:
    static constexpr const char* kFileName = "LevelConfig.txt";

    LevelConfigData() { InitData(kFileName); }

    const std::string& GetSceneName(std::int32_t id) const { return GetValue(id, "SceneName"); }

    // Every level reachable: ids 1 to N without gaps, each with a "SceneName" for which
    // `sceneExists` holds. Throws engine::ContentError naming the file and the record.
    void CheckLevels(const std::function<bool(const std::string&)>& sceneExists) const;
};
