/*
 * Loads the interface text table on construction and gives one getter per language, each a
 * BaseData::GetValue call on a fixed column. The getters throw for an unknown id or absent column,
 * so callers that want a fallback check HasID first.
 */
#pragma once

#include <cstdint>
#include <string>

#include "data/base_data.h"
#include "data/language_columns.h"

// "Language.txt": the interface texts, by text id, in five languages.
class LanguageData : public BaseData {
  public:
    static constexpr const char* kFileName = "Language.txt";

    // Throws if the file cannot be read or parsed.
    LanguageData() { InitData(kFileName); }

    const std::string& GetEnglish(std::int32_t id) const {
        return GetValue(id, language_columns::English);
    }
    const std::string& GetSimpleChinese(std::int32_t id) const {
        return GetValue(id, language_columns::SimpleChinese);
    }
    const std::string& GetTraditionalChinese(std::int32_t id) const {
        return GetValue(id, language_columns::TraditionalChinese);
    }
    const std::string& GetJapanese(std::int32_t id) const {
        return GetValue(id, language_columns::Japanese);
    }
    const std::string& GetKorean(std::int32_t id) const {
        return GetValue(id, language_columns::Korean);
    }
};
