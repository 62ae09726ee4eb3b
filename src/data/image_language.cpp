/*
 * Switches a list of game objects so that at most one stays active. Awake puts the component on
 * LanguageMgr's list, Start does the first switch, and later language changes call UpdateImage
 * until OnDestroy takes it off.
 */
#include "data/image_language.h"

#include <optional>

#include "data/language_mgr.h"
#include "engine/core/fields.h"

namespace Language {

void ImageLanguage::Fields(engine::FieldTable& t) {
    t.Add("m_Gos", &ImageLanguage::m_Gos);
}

void ImageLanguage::Awake() {
    LanguageMgr::RegisterImage(*this);
    registered_ = true;
}

void ImageLanguage::Start() {
    UpdateImage();
}

void ImageLanguage::OnDestroy() {
    if (registered_) {
        LanguageMgr::RemoveImage(*this);
    }
}

void ImageLanguage::UpdateImage() {
    for (auto& go : m_Gos) {
        if (go) {
            go->SetActive(false);
        }
    }
    const LanguageInfo* language = FindLanguage(LanguageMgr::CurrentLanguage());
    std::optional<std::size_t> shown;
    if (language && language->image >= 0) {
        shown = static_cast<std::size_t>(language->image);
    }
    // With image -1, a list too short or an empty element, everything stays hidden.
    if (shown && *shown < m_Gos.size() && m_Gos[*shown]) {
        m_Gos[*shown]->SetActive(true);
    }
}

}  // namespace Language
