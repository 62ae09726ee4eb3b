#pragma once

#include "data/level_config_data.h"
#include "data/level_hint_data.h"
#include "frame/base_manager.h"

// Owns the level table and the hint table; both are read on the first access.
class DataMgr : public BaseManager<DataMgr> {
  public:
    DataMgr() = default;

    const LevelConfigData& LevelConfig() const { return levelConfig; }
    const LevelHintData& LevelHint() const { return levelHint; }

  private:
    // Made in this order: the level table, then the hint table.
    LevelConfigData levelConfig;
    LevelHintData levelHint;
};
