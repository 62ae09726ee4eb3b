#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Language {

// The interface languages; `LanguageMgr::LanguageEnum` names the same type.
enum class LanguageEnum : std::int32_t {
    Chinese = 0,     // simplified script
    OldChinese = 1,  // traditional script
    English = 2,
    Japanese = 3,
    Korean = 4,
};

// Everything the game knows of one interface language. A new language is a row of
// kLanguages plus its column in "Language.txt" and "LevelHint.txt".
struct LanguageInfo {
    LanguageEnum value;
    // Its column in the text tables.
    std::string_view column;
    // The locale tag that stands for it, as --lang takes it.
    std::string_view tag;
    // A locale leads here when its language subtag (lower case) is `language` and, if this
    // row names any, its script subtag is `script` or, without a script of a row of the same
    // language, one of its space-separated `regions`.
    std::string_view language;
    std::string_view script;
    std::string_view regions;
    // The element of an ImageLanguage's images that shows it; -1: none.
    int image;
    // What the server connection's push-token report calls it.
    std::int32_t serverCode;
};

// In the order of the enumeration's values.
inline constexpr std::array kLanguages = {
    LanguageInfo{LanguageEnum::Chinese, "SimpleChinese", "zh-CN", "zh", "hans", "cn sg", 1, 1},
    LanguageInfo{LanguageEnum::OldChinese, "TraditionalChinese", "zh-TW", "zh", "hant", "tw hk mo",
                 2, 2},
    LanguageInfo{LanguageEnum::English, "English", "en", "en", "", "", 0, 0},
    LanguageInfo{LanguageEnum::Japanese, "Japanese", "ja", "ja", "", "", -1, 0},
    LanguageInfo{LanguageEnum::Korean, "Korean", "ko", "ko", "", "", -1, 0},
};

// What a locale that no row claims gets.
inline constexpr LanguageEnum kFallbackLanguage = LanguageEnum::English;

constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (static_cast<std::size_t>(kLanguages[i].value) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InEnumOrder(), "kLanguages lists the languages in the order of their values");

// The row of `language`, or null for a value outside the enumeration.
constexpr const LanguageInfo* FindLanguage(LanguageEnum language) {
    auto index = static_cast<std::size_t>(language);
    return index < kLanguages.size() ? &kLanguages[index] : nullptr;
}

}  // namespace Language
