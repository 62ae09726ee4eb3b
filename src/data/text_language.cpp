/*
 * Shows a looked-up language text on the Text label of the same object. Awake registers the
 * component with LanguageMgr, Start fills the label for the first time, and OnDestroy unregisters
 * it. UpdateText and SetText both get their string from Compose, which formats dynamic texts with
 * m_Args.
 */
#include "data/text_language.h"

#include "data/composite_format.h"
#include "data/language_mgr.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Language {

void TextLanguage::Fields(engine::FieldTable& t) {
    t.Add("Dynamic", &TextLanguage::Dynamic);
    t.Add("LanguageID", &TextLanguage::LanguageID);
    t.Add("m_Args", &TextLanguage::m_Args);
}

engine::Text* TextLanguage::Text() {
    if (!m_Text) {
        // Looked up again whenever the reference is empty, so a label added after Awake is still
        // found.
        m_Text = GetComponent<engine::Text>();
    }
    return m_Text.get();
}

void TextLanguage::Awake() {
    Text();
    LanguageMgr::RegisterText(*this);
    registered_ = true;
}

void TextLanguage::Start() {
    UpdateText();
}

void TextLanguage::OnDestroy() {
    // Only a registered component knows the manager exists; asking otherwise would make one.
    if (registered_) {
        LanguageMgr::RemoveText(*this);
    }
}

std::string TextLanguage::Compose() {
    std::string text = LanguageMgr::GetLanguageText(LanguageID);
    if (!Dynamic) {
        return text;
    }
    std::string error;
    auto formatted = FormatComposite(text, m_Args, &error);
    if (!formatted) {
        engine::Debug::LogError("text " + std::to_string(LanguageID) + " on \"" +
                                gameObject().name() + "\" cannot be formatted: " + error);
        // The unformatted text is shown rather than nothing, so a bad format stays visible on
        // screen. With a good one, "Level {0}" and the argument "3" give "Level 3".
        return text;
    }
    return *formatted;
}

void TextLanguage::UpdateText() {
    if (Dynamic && m_Args.empty()) {
        return;
    }
    engine::Text* label = Text();
    if (!label) {
        engine::Debug::LogWarning("TextLanguage on \"" + gameObject().name() +
                                  "\" has no Text to fill");
        return;
    }
    // Replacement follows formatting, so backslash-n sequences inside arguments become line breaks
    // too.
    label->SetText(ReplaceEscapedNewlines(Compose()));
}

void TextLanguage::SetText(std::int32_t id, std::vector<std::string> args) {
    LanguageID = id;
    // Arguments given to a text that is not dynamic are dropped.
    if (Dynamic) {
        m_Args = std::move(args);
    }
    engine::Text* label = Text();
    if (!label) {
        engine::Debug::LogWarning("TextLanguage on \"" + gameObject().name() +
                                  "\" has no Text to fill");
        return;
    }
    label->SetText(Compose());
}

}  // namespace Language
