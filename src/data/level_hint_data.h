#pragma once

#include "data/language_table.h"

// "LevelHint.txt": the hint of each level, by level id, in every interface language.
class LevelHintData : public LanguageTable {
  public:
    static constexpr const char* kFileName = "LevelHint.txt";

    LevelHintData() : LanguageTable(kFileName) {}
};
