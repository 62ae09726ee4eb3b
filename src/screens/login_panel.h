#pragma once

#include <cstdint>
#include <optional>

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
    // Keeps the loading screen up over the scene just requested until that scene's panels are
    // placed, then hides it: no frame shows the new scene half built.
    void HideOnceSceneIsUp();

    float currentProgress() const { return currentProgress_; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void StopListening();
    void HandOver();
    // Sets the bar, its text and its marker to the fill `f`.
    void Show(float f);
    engine::Ref<engine::Image> progressImg, bg, markImg;
    engine::Ref<engine::Text> progressTxt;
    float currentProgress_ = 0;
    bool listening_ = false;
    std::optional<std::int64_t> leavingAt_;  // the engine's scene switch count at the request
    bool waitingForPanels_ = false;
};
