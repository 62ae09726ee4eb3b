#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace Language {

// Fills the text label on its object with interface text `LanguageID` in the current
// language; a `Dynamic` text is a format whose {0}, {1}, ... take `m_Args`.
class TextLanguage : public engine::Component {
  public:
    bool Dynamic = false;
    std::int32_t LanguageID = 0;
    std::vector<std::string> m_Args;

    static void Fields(engine::FieldTable& t);

    // The label on this object, found on first use.
    engine::Text* Text();

    // Refills the label; a backslash followed by "n" becomes a line break. A dynamic text
    // without arguments leaves the label as it is.
    void UpdateText();
    // Sets the id (and, for a dynamic text, the arguments) and fills the label at once,
    // without replacing backslash-n sequences.
    void SetText(std::int32_t id, std::vector<std::string> args = {});

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The looked-up text, formatted with `m_Args` when dynamic.
    std::string Compose();

    engine::Ref<engine::Text> m_Text;
    bool registered_ = false;
};

}  // namespace Language
