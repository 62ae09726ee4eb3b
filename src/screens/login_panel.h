#pragma once

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/base_panel.h"

// The loading screen: a bar that eases towards the login's progress, its value in per cent
// and a marker riding on its leading edge.
class LoginPanel : public BasePanel {
  public:
    void ShowMe() override;
    void HideMe() override;
    void UpdateLoginProgress(float progress);

    float currentProgress() const { return currentProgress_; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void StopListening();
    engine::Ref<engine::Image> progressImg, bg, markImg;
    engine::Ref<engine::Text> progressTxt;
    float currentProgress_ = 0;
    bool listening_ = false;
};
