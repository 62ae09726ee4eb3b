#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/base_data.h"
#include "data/languages.h"

// A text table with one column per interface language: the interface texts and the hints.
class LanguageTable : public BaseData {
  public:
    // The text of record `id` in the column of `language`.
    const std::string& GetText(std::int32_t id, Language::LanguageEnum language) const;

    const std::string& GetEnglish(std::int32_t id) const {
        return GetText(id, Language::LanguageEnum::English);
    }
    const std::string& GetSimpleChinese(std::int32_t id) const {
        return GetText(id, Language::LanguageEnum::Chinese);
    }
    const std::string& GetTraditionalChinese(std::int32_t id) const {
        return GetText(id, Language::LanguageEnum::OldChinese);
    }
    const std::string& GetJapanese(std::int32_t id) const {
        return GetText(id, Language::LanguageEnum::Japanese);
    }
    const std::string& GetKorean(std::int32_t id) const {
        return GetText(id, Language::LanguageEnum::Korean);
    }

  protected:
    explicit LanguageTable(std::string_view fileName) { InitData(fileName); }
};
