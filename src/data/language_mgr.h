#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/language_data.h"
#include "data/languages.h"
#include "engine/core/object.h"
#include "frame/base_manager.h"

namespace Language {

class TextLanguage;
class ImageLanguage;

// Picks the interface language once from the device's language, looks interface texts up by
// id in "Language.txt", and refreshes the live localised components when the language changes.
class LanguageMgr : public BaseManager<LanguageMgr> {
  public:
    using LanguageEnum = Language::LanguageEnum;
    using GetLanguage = std::function<std::string(std::int32_t)>;

    // What a text id missing from the table shows, followed by the id.
    static constexpr std::string_view NoID = "no id ";

    LanguageMgr();

    static LanguageEnum CurrentLanguage();
    // Stores `value`, then refreshes every registered text, then every registered image.
    static void SetCurrentLanguage(LanguageEnum value);
    static std::string GetLanguageText(std::int32_t id);

    static void RegisterText(TextLanguage& textLanguage);
    static void RemoveText(TextLanguage& textLanguage);
    static void RegisterImage(ImageLanguage& imageLanguage);
    static void RemoveImage(ImageLanguage& imageLanguage);
    static void ClearAllText();
    static void UpdateAllLanguage();

    static std::size_t TextCount() { return Instance().m_AllTextLanguageList.size(); }
    static std::size_t ImageCount() { return Instance().m_AllImageLanguageList.size(); }

    // The language for a BCP 47 tag such as "zh-Hant-TW" or "ja_JP.UTF-8", by the language,
    // script and regions of kLanguages: simplified script or region CN or SG gives Chinese,
    // traditional script or region TW, HK or MO OldChinese, "ja" Japanese, "ko" Korean,
    // anything else (plain "zh" too) English.
    static LanguageEnum FromLocale(std::string_view tag);

  private:
    // The text of `id` in `language`'s column, or NoID and the id.
    std::string Lookup(std::int32_t id, LanguageEnum language) const;

    LanguageData m_LanguageData;
    LanguageEnum m_CurrentLanguage = LanguageEnum::English;
    std::map<LanguageEnum, GetLanguage> m_Dic;
    std::vector<engine::Ref<TextLanguage>> m_AllTextLanguageList;
    std::vector<engine::Ref<ImageLanguage>> m_AllImageLanguageList;
};

}  // namespace Language
