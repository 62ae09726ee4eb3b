/*
 * Keeps the current language and the lists of components that show it. The constructor fills m_Dic
 * with one lookup per row of kLanguages, then sets the language from the first preferred locale.
 * Texts are read through the current language's entry, so a change takes effect at the next
 * lookup; registered components follow because UpdateAllLanguage calls them again.
 */
#include "data/language_mgr.h"

#include <algorithm>
#include <stdexcept>

#include "data/image_language.h"
#include "data/text_language.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Language {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// Whether the space-separated `words` hold `word`.
bool HasWord(std::string_view words, std::string_view word) {
    // Compares whole words: for "hk" in "tw hk mo", "tw " is cut off first and then "hk" matches,
    // while "h" would match nothing.
    while (!words.empty()) {
        std::size_t end = std::min(words.find(' '), words.size());
        if (words.substr(0, end) == word) {
            return true;
        }
        // After the last word there is no space to skip, so the cut is held to what is left.
        words.remove_prefix(std::min(end + 1, words.size()));
    }
    return false;
}

template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, T& item) {
    engine::Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) {
        list.push_back(ref);
    }
}

template <class T>
void RemoveFrom(std::vector<engine::Ref<T>>& list, T& item) {
    std::erase(list, engine::Ref<T>(&item));
}

}  // namespace

LanguageMgr::LanguageMgr() {
    for (const LanguageInfo& language : kLanguages) {
        // The entries keep `this`, so they are good only while this very object lives.
        m_Dic[language.value] = [this, value = language.value](std::int32_t id) {
            return Lookup(id, value);
        };
    }
    const auto& locales = engine::Engine::Current().app().preferredLocales;
    std::string system = locales.empty() ? std::string() : locales.front();
    engine::Debug::Log(system);
    m_CurrentLanguage = FromLocale(system);
}

LanguageEnum LanguageMgr::FromLocale(std::string_view tag) {
    // language[-script][-region][.codeset][@modifier], '-' or '_' between the parts
    tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With `<=`, even an empty tag yields one empty part, so parts.front() exists and the search
    // falls through to kFallbackLanguage. "zh_TW.UTF-8", already cut at the dot, yields "zh" and
    // "tw".
    while (start <= tag.size()) {
        std::size_t end = tag.find_first_of("-_", start);
        if (end == std::string_view::npos) {
            end = tag.size();
        }
        parts.push_back(Lower(tag.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& language = parts.front();
    auto sameLanguage = [&](const LanguageInfo& row) { return row.language == language; };
    // Rows with neither script nor regions claim their language outright, so "en-GB" is settled
    // here; the Chinese rows need a further part.
    for (const LanguageInfo& row : kLanguages) {
        if (sameLanguage(row) && row.script.empty() && row.regions.empty()) {
            return row.value;
        }
    }
    // The script decides before the region.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // All parts are tried as scripts before one is tried as a region, so "zh-Hant-CN" gives
        // OldChinese although "cn" belongs to Chinese.
        for (const LanguageInfo& row : kLanguages) {
            if (sameLanguage(row) && !row.script.empty() && parts[i] == row.script) {
                return row.value;
            }
        }
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        for (const LanguageInfo& row : kLanguages) {
            if (sameLanguage(row) && HasWord(row.regions, parts[i])) {
                return row.value;
            }
        }
    }
    return kFallbackLanguage;
}

LanguageEnum LanguageMgr::CurrentLanguage() {
    return Instance().m_CurrentLanguage;
}

void LanguageMgr::SetCurrentLanguage(LanguageEnum value) {
    Instance().m_CurrentLanguage = value;
    UpdateAllLanguage();
}

std::string LanguageMgr::GetLanguageText(std::int32_t id) {
    LanguageMgr& self = Instance();
    auto it = self.m_Dic.find(self.m_CurrentLanguage);
    // Every row of kLanguages has an entry, so this is reached only after SetCurrentLanguage
    // stored a value outside them.
    if (it == self.m_Dic.end()) {
        throw std::out_of_range("no texts for language " +
                                std::to_string(static_cast<std::int32_t>(self.m_CurrentLanguage)));
    }
    return it->second(id);
}

std::string LanguageMgr::Lookup(std::int32_t id, LanguageEnum language) const {
    // Checked first because GetText throws for an unknown id; this way id 7 shows as "no id 7".
    if (!m_LanguageData.HasID(id)) {
        return std::string(NoID) + std::to_string(id);
    }
    return m_LanguageData.GetText(id, language);
}

void LanguageMgr::RegisterText(TextLanguage& textLanguage) {
    AddOnce(Instance().m_AllTextLanguageList, textLanguage);
}

void LanguageMgr::RemoveText(TextLanguage& textLanguage) {
    RemoveFrom(Instance().m_AllTextLanguageList, textLanguage);
}

void LanguageMgr::RegisterImage(ImageLanguage& imageLanguage) {
    AddOnce(Instance().m_AllImageLanguageList, imageLanguage);
}

void LanguageMgr::RemoveImage(ImageLanguage& imageLanguage) {
    RemoveFrom(Instance().m_AllImageLanguageList, imageLanguage);
}

void LanguageMgr::ClearAllText() {
    Instance().m_AllTextLanguageList.clear();
}

void LanguageMgr::UpdateAllLanguage() {
    // Copies: a refresh may create or destroy localised components.
    auto texts = Instance().m_AllTextLanguageList;
    for (auto& text : texts) {
        if (text) {
            text->UpdateText();
        }
    }
    // Copied only now, so images registered while the texts were refreshed are included.
    auto images = Instance().m_AllImageLanguageList;
    for (auto& image : images) {
        if (image) {
            image->UpdateImage();
        }
    }
}

}  // namespace Language
