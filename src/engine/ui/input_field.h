#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class Text;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };
void from_json(const Json& j, InputContentType& type);

// A one-line text entry. A click focuses it; while focused it takes the characters typed
// (engine input's inputString) and backspaces each frame, keeping to characterLimit
// characters (0: no limit) and, for numbers, to what makes a number; Enter, or a press
// elsewhere, ends the editing. textComponent shows the text, placeholder shows while it is
// empty.
class InputField : public Selectable, public IPointerClickHandler {
  public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    static void Fields(FieldTable& t);

    const std::string& text() const { return text_; }
    // Filtered and cut to the limit; calls onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the editing; calls onEndEdit when it was focused.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect(PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Set(std::string text, bool notify);
    // Appends what the content type and the limit allow of `typed` to `text`.
    std::string Accept(std::string text, const std::string& typed) const;
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
