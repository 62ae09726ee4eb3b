/*
 * Finds the language's column name in kLanguages and reads that column of the record; a language
 * without a row throws std::out_of_range.
 */
#include "data/language_table.h"

#include <stdexcept>

const std::string& LanguageTable::GetText(std::int32_t id, Language::LanguageEnum language) const {
    const Language::LanguageInfo* info = Language::FindLanguage(language);
    if (!info) {
        throw std::out_of_range("no column for language " +
                                std::to_string(static_cast<std::int32_t>(language)));
    }
    return GetValue(id, info->column);
}
