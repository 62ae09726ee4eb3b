#pragma once

#include "data/language_table.h"

// "Language.txt": the interface texts, by text id, in every interface language.
class LanguageData : public LanguageTable {
  public:
    static constexpr const char* kFileName = "Language.txt";

    LanguageData() : LanguageTable(kFileName) {}
};
