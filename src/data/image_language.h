#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Language {

// Shows the one of its image objects that belongs to the current language, the element its
// row of kLanguages names: 0 for English, 1 for simplified and 2 for traditional Chinese;
// none for Japanese and Korean.
class ImageLanguage : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> m_Gos;

    static void Fields(engine::FieldTable& t);

    void UpdateImage();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool registered_ = false;
};

}  // namespace Language
