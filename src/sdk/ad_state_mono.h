#pragma once

#include <any>

#include "engine/core/engine.h"

// For screens with rewarded-ad buttons: shows m_LoadingGo while a rewarded ad is on its way
// (not loaded, a load under way). With no load under way there is nothing to wait for, and
// the badge says so by leaving it out.
class AdStateMono : public engine::Component {
  public:
    static void Fields(engine::FieldTable& t);

    engine::Ref<engine::GameObject> m_LoadingGo;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnRewardLoaded(std::any p);
    void Refresh();
    void SetLoading(bool loading);
};
