#pragma once

#include <any>

#include "engine/core/engine.h"

// For screens with rewarded-ad buttons: shows m_LoadingGo while no rewarded ad is loaded.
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
    void SetLoading(bool loading);
};
