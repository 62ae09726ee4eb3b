#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// A builder of developer panels made in code, without a layout resource: an overlay in the
// top-left corner with a column of buttons, further groups that open in place of the column,
// and a toggle that hides the whole panel. Sizes and positions are screen pixels.
class BaseGM : public engine::Component {
  public:
    static constexpr int kSortingOrder = 100;
    static constexpr int kFontSize = 25;
    static constexpr float kColumnTop = 300;
    static constexpr float kGroupTop = 320 + 80;
    static constexpr float kColumnMargin = 200;

    bool shown() const { return m_Show; }
    float alpha() const { return m_CanvasGroup ? m_CanvasGroup->alpha : 0; }
    std::string toggleLabel() const { return m_Txt ? m_Txt->text() : std::string(); }
    const std::vector<engine::Ref<engine::RectTransform>>& groups() const {
        return m_AllGrouptList;
    }

    engine::GameObject* CreateGeneralButton(const std::string& btnName,
                                            std::function<void()> action,
                                            engine::Transform* parent = nullptr);
    void CreateInputButton(const std::string& btnName, float defValue,
                           std::function<void(float)> action, engine::Transform* parent = nullptr);
    void CreateInputButton(const std::string& btnName, int defValue,
                           std::function<void(int)> action, engine::Transform* parent = nullptr);
    void CreateInputButton(const std::string& btnName, std::function<void(std::string)> action,
                           engine::Transform* parent = nullptr);
    engine::GameObject* CreateGroup();
    void ShowGroup(engine::GameObject* group);
    void ShowOrHide();

  protected:
    // Derived panels add their buttons here; the base layout exists by then.
    virtual void OnStart() {}
    void Start() override;

  private:
    void BuildLayout();
    void HideGM();
    engine::RectTransform& MakeColumn(const std::string& name, float top);
    engine::Text& MakeLabel(engine::GameObject& parent, const std::string& text, engine::Vec2 size);
    // The input row: the field on the left half, the button on the right; the button passes
    // the field's text to `action`.
    void CreateInputRow(const std::string& btnName, const std::string& defText,
                        std::function<void(const std::string&)> action, engine::Transform* parent);
    engine::Transform& Parent(engine::Transform* parent) const;
    void SetMainColumnSize(engine::Vec2 size);

    bool m_Show = true;
    engine::Vec2 m_StartSize;
    engine::Ref<engine::RectTransform> Group;
    engine::Ref<engine::GameObject> GM;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Text> m_Txt;
    std::vector<engine::Ref<engine::RectTransform>> m_AllGrouptList;
    int m_ItemWidth = 200;
    int m_ItemHeigh = 80;
    int m_Space = 20;
};
