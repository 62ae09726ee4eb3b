#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

// The base of every panel. When a panel is made it indexes its active child controls by the
// names of their objects, and wires buttons to OnClick and toggles to OnValueChanged. Hiding
// stops the tweens the panel started.
class BasePanel : public engine::Component {
  public:
    virtual void ShowMe() {}
    virtual void HideMe();

    engine::RectTransform* rectTransform() const { return rectTransform_.get(); }

  protected:
    // Control discovery. A panel that needs its own creation step calls this one first.
    void Awake() override;

    // The first control under `controlName` that is a T, or null.
    template <class T>
    T* GetControl(const std::string& controlName) const {
        auto it = controlDic.find(controlName);
        if (it == controlDic.end()) {
            return nullptr;
        }
        for (const auto& control : it->second) {
            if (auto* t = dynamic_cast<T*>(control.get())) {
                return t;
            }
        }
        return nullptr;
    }

    virtual void OnClick(const std::string& /*btnName*/) {}
    virtual void OnValueChanged(const std::string& /*toggleName*/, bool /*value*/) {}

    std::map<std::string, std::vector<engine::Ref<engine::Component>>> controlDic;
    std::vector<engine::Tween> tweenList;

  private:
    template <class T>
    void Discover();

    engine::Ref<engine::RectTransform> rectTransform_;
};
