/*
 * Edits one line of UTF-8 text held in text_. Typed and assigned text goes through Accept, which
 * filters it one character at a time, and UpdateLabel then brings the label and the placeholder
 * into line. Focus decides whether Update reads the keyboard; a click sets it, and deselecting,
 * disabling, submitting or losing interactability clears it through DeactivateInputField.
 */
#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Continuation bytes have the form 10xxxxxx. In "é", bytes C3 A9, the second matches and the first
// does not, so CodePoints counts one.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        n += IsContinuation(c) ? 0U : 1U;
    }
    return n;
}

// The UTF-8 characters of `s`, each as its bytes.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (char c : s) {
        // A stray continuation byte at the very start gets an entry of its own, since there is no
        // character to join it to.
        if (IsContinuation(c) && !out.empty()) {
            out.back() += c;
        } else {
            out.emplace_back(1, c);
        }
    }
    return out;
}

// Drops the trailing continuation bytes and then their lead byte, so a whole character goes at
// once. An empty string stays empty, which makes surplus backspaces harmless.
void EraseLast(std::string& s) {
    while (!s.empty() && IsContinuation(s.back())) {
        s.pop_back();
    }
    if (!s.empty()) {
        s.pop_back();
    }
}

}  // namespace

void from_json(const Json& j, InputContentType& type) {
    ReadEnum(j, type,
             {{"Standard", InputContentType::Standard},
              {"IntegerNumber", InputContentType::IntegerNumber},
              {"DecimalNumber", InputContentType::DecimalNumber},
              {"Integer", InputContentType::IntegerNumber},
              {"Decimal", InputContentType::DecimalNumber}});
}

void InputField::Fields(FieldTable& t) {
    Selectable::Fields(t);
    t.Add("text", &InputField::text_)
        .Add("textComponent", &InputField::textComponent)
        .Add("placeholder", &InputField::placeholder)
        .Add("characterLimit", &InputField::characterLimit)
        .Add("contentType", &InputField::contentType);
}

// Only `typed` is filtered; `text` is taken as already valid. As an integer, "12a3.4" gives
// "1234"; as a decimal, "-1.5.2" gives "-1.52". Rejected characters use up none of the limit,
// which counts code points, not bytes.
std::string InputField::Accept(std::string text, const std::string& typed) const {
    for (const std::string& ch : Characters(typed)) {
        if (ch == "\n" || ch == "\r" || ch == "\t") {
            continue;  // one line only
        }
        if (characterLimit > 0 && CodePoints(text) >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        if (contentType != InputContentType::Standard) {
            // A multi-byte character becomes '\0', which fails the three tests below and is
            // dropped.
            char c = ch.size() == 1 ? ch[0] : '\0';
            bool digit = c >= '0' && c <= '9';
            bool sign = c == '-' && text.empty();
            bool point = contentType == InputContentType::DecimalNumber && c == '.' &&
                         text.find('.') == std::string::npos;
            if (!digit && !sign && !point) {
                continue;
            }
        }
        text += ch;
    }
    return text;
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

// Filters the whole text again from empty. The label is refreshed even when nothing changed, which
// Awake relies on, and text_ is stored before the event so that a handler reads the new value.
void InputField::Set(std::string text, bool notify) {
    std::string accepted = Accept({}, text);
    bool changed = accepted != text_;
    text_ = std::move(accepted);
    UpdateLabel();
    if (changed && notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        label->SetText(text_);
    }
    if (Graphic* shown = placeholder.get()) {
        shown->SetEnabled(text_.empty());
    }
}

void InputField::ActivateInputField() {
    if (isActiveAndEnabled() && IsInteractable()) {
        focused_ = true;
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so a handler that calls back in returns at the check above and
    // onEndEdit is not repeated.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& data) {
    Selectable::OnDeselect(data);
    DeactivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    // Loading writes text_ directly, past Accept, so it is filtered here without notifying.
    Set(text_, false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) {
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const Input& input = Engine::Current().input();
    // Editing keys first, then the characters typed, as a frame rarely has both.
    std::string edited = text_;
    for (int i = 0; i < input.backspaces(); ++i) {
        EraseLast(edited);
    }
    edited = Accept(std::move(edited), input.inputString());
    // Compares the net result of the frame: erasing a character and typing the same one raises no
    // event.
    if (edited != text_) {
        text_ = std::move(edited);
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
    // Comes after the edit, so onEndEdit receives the characters typed in the same frame.
    if (input.submitted()) {
        DeactivateInputField();
    }
}

}  // namespace engine
