/*
 * Builds an on-screen menu in code: a main column of buttons and input rows, plus side groups that
 * start hidden. Start lays out the canvas and the column first, because the Create functions do
 * nothing until those exist, then runs OnStart. After that, clicks drive it: ShowOrHide switches
 * the whole menu, and ShowGroup shrinks the main column to one cell and opens a single group. Both
 * go through HideGM for the shrunken state and share m_Show, which tells the toggle button what
 * its next click does.
 */
#include "screens/base_gm.h"

#include <charconv>
#include <memory>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"

namespace {

// Captions of the one toggle button, named for what its next click does: hide the menu, show it,
// or go back up a level.
constexpr const char* kHideLabel = "隐藏GM";
constexpr const char* kShowLabel = "显示GM";
constexpr const char* kBackLabel = "返回上一级";

// Gives the object a RectTransform from the start, which is what makes the cast in Rect valid.
engine::GameObject& MakeUiObject(const std::string& name, engine::Transform& parent) {
    engine::GameObject& object = engine::Engine::Current().world().CreateObject(
        name, std::make_unique<engine::RectTransform>());
    object.transform().SetParent(&parent, false);
    return object;
}

// The cast is unchecked, so pass only objects created with a RectTransform, as MakeUiObject does.
engine::RectTransform& Rect(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.transform());
}

engine::Vec2 ScreenSize() {
    const engine::Screen& screen = engine::Engine::Current().screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

// The whole text as a T, or nothing.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the `ptr` test refuses "12a", and
    // "12.5" for an int. A leading space or '+' and a value too large for T are refused as well.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void BaseGM::Start() {
    BuildLayout();
    OnStart();
    // Computed after OnStart, so item sizes set there count. With width 200 and space 10 the
    // column becomes 210 wide, too narrow for a second cell. The height stays as MakeColumn chose
    // it.
    m_StartSize.x = static_cast<float>(m_ItemWidth + m_Space);
    if (engine::RectTransform* column = Group.get()) {
        column->SetSizeDelta({m_StartSize.x, column->sizeDelta().y});
    }
}

void BaseGM::BuildLayout() {
    engine::Vec2 screen = ScreenSize();
    gameObject().SetName("TestGM");
    engine::GameObject& gm = engine::Engine::Current().world().CreateObject(
        "GM", std::make_unique<engine::RectTransform>());
    // The menu outlives scene loads; this component's own object is put beneath it and so stays
    // too.
    engine::DontDestroyOnLoad(gm);
    transform().SetParent(&gm.transform(), false);
    GM = &gm;

    // One canvas unit is one pixel of the screen.
    auto& canvas = gm.AddComponent<engine::Canvas>();
    canvas.referenceResolution = screen;
    canvas.matchWidthOrHeight = 0;
    canvas.SetSortingOrder(kSortingOrder);
    m_CanvasGroup = &gm.AddComponent<engine::CanvasGroup>();

    engine::RectTransform& column = MakeColumn("Group", kColumnTop);
    // Must be set before the button below is made, as CreateGeneralButton returns null without it
    // and uses it as the default parent.
    Group = &column;
    m_StartSize = column.sizeDelta();
    // The first item of the column, so it is the one left in view when HideGM shrinks the column
    // to a single cell.
    engine::GameObject* toggle = CreateGeneralButton(kHideLabel, [this] { ShowOrHide(); });
    if (toggle) {
        m_Txt = toggle->GetComponentInChildren<engine::Text>();
    }
}

engine::RectTransform& BaseGM::MakeColumn(const std::string& name, float top) {
    engine::Vec2 screen = ScreenSize();
    engine::GameObject& object = MakeUiObject(name, GM->transform());
    engine::RectTransform& rect = Rect(object);
    rect.SetPivot({0, 1});
    // The pivot is the top left corner and the offset counts from the screen's centre: at 1920 x
    // 1080 with `top` 100 the corner sits at (-960, 440), on the left edge.
    rect.SetAnchoredPosition({-screen.x / 2, screen.y / 2 - top});
    rect.SetSizeDelta({static_cast<float>(m_ItemWidth), screen.y - kColumnMargin});
    auto& grid = object.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {static_cast<float>(m_ItemWidth), static_cast<float>(m_ItemHeigh)};
    grid.spacing = {static_cast<float>(m_Space), static_cast<float>(m_Space)};
    auto& image = object.AddComponent<engine::Image>();
    image.color = {1, 1, 1, 1.0F / 255.0F};
    // The faint backdrop takes no clicks, so gaps between the items do not block what lies behind.
    image.raycastTarget = false;
    // Clips the items to the column's rectangle, which lets HideGM hide them by resizing it.
    object.AddComponent<engine::Mask>();
    return rect;
}

engine::Text& BaseGM::MakeLabel(engine::GameObject& parent, const std::string& text,
                                engine::Vec2 size) {
    engine::GameObject& object = MakeUiObject("Text", parent.transform());
    engine::RectTransform& rect = Rect(object);
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta(size);
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(kFontSize);
    label.color = {0, 0, 0, 1};
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    // Lets clicks pass through the text to the button or field it labels.
    label.raycastTarget = false;
    return label;
}

// The fallback dereferences Group, so callers test it first.
engine::Transform& BaseGM::Parent(engine::Transform* parent) const {
    return parent ? *parent : static_cast<engine::Transform&>(*Group);
}

engine::GameObject* BaseGM::CreateGeneralButton(const std::string& btnName,
                                                std::function<void()> action,
                                                engine::Transform* parent) {
    // Tested even when `parent` is given: no item can be made before BuildLayout has run.
    if (!Group) {
        return nullptr;
    }
    engine::GameObject& item = MakeUiObject("btnItem", Parent(parent));
    engine::Vec2 size{static_cast<float>(m_ItemWidth), static_cast<float>(m_ItemHeigh)};
    Rect(item).SetSizeDelta(size);
    item.AddComponent<engine::Image>();
    auto& button = item.AddComponent<engine::Button>();
    button.onClick.AddListener([action = std::move(action)] {
        // Calling an empty std::function would throw, so a button without an action just does
        // nothing.
        if (action) {
            action();
        }
    });
    MakeLabel(item, btnName, size);
    return &item;
}

void BaseGM::CreateInputRow(const std::string& btnName, const std::string& defText,
                            std::function<void(const std::string&)> action,
                            engine::Transform* parent) {
    if (!Group) {
        return;
    }
    // Two halves of 100 centred at -50 and 50 cover -100 to 100, a row 200 wide. These numbers are
    // fixed and do not follow m_ItemWidth.
    constexpr engine::Vec2 kHalf{100, 80};
    engine::GameObject& row = MakeUiObject("InputbtnItem", Parent(parent));
    Rect(row).SetSizeDelta({static_cast<float>(m_ItemWidth), static_cast<float>(m_ItemHeigh)});

    engine::GameObject& input = MakeUiObject("Input", row.transform());
    Rect(input).SetSizeDelta(kHalf);
    Rect(input).SetAnchoredPosition({-50, 0});
    auto& background = input.AddComponent<engine::Image>();
    background.color = {0.8F, 0.8F, 0.8F, 1};
    engine::Text& shown = MakeLabel(input, "", kHalf);
    auto& field = input.AddComponent<engine::InputField>();
    field.textComponent = &shown;
    field.SetTextWithoutNotify(defText);
    // The listener holds a Ref, not a raw pointer, so it can test whether the field still exists.
    // It reads the text at the click, not when the row is made.
    engine::Ref<engine::InputField> fieldRef = &field;

    engine::GameObject& button = MakeUiObject("btnItem", row.transform());
    Rect(button).SetSizeDelta(kHalf);
    Rect(button).SetAnchoredPosition({50, 0});
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>().onClick.AddListener(
        [fieldRef, action = std::move(action)] {
            if (engine::InputField* f = fieldRef.get(); f && action) {
                action(f->text());
            }
        });
    MakeLabel(button, btnName, kHalf);
}

void BaseGM::CreateInputButton(const std::string& btnName, float defValue,
                               std::function<void(float)> action, engine::Transform* parent) {
    // to_string writes six decimals: 1.5 appears as "1.500000", and a default of 0.0000001 as
    // "0.000000".
    CreateInputRow(
        btnName, std::to_string(defValue),
        [action = std::move(action)](const std::string& text) {
            if (auto value = ParseWhole<float>(text); value && action) {
                action(*value);
            }
        },
        parent);
}

void BaseGM::CreateInputButton(const std::string& btnName, int defValue,
                               std::function<void(int)> action, engine::Transform* parent) {
    CreateInputRow(
        btnName, std::to_string(defValue),
        [action = std::move(action)](const std::string& text) {
            // Text that is not a whole int is ignored: the click does not reach `action` and no
            // message appears.
            if (auto value = ParseWhole<int>(text); value && action) {
                action(*value);
            }
        },
        parent);
}

void BaseGM::CreateInputButton(const std::string& btnName, std::function<void(std::string)> action,
                               engine::Transform* parent) {
    CreateInputRow(
        btnName, "",
        [action = std::move(action)](const std::string& text) {
            if (action) {
                // Passed on unparsed, so the action also receives an empty string when nothing was
                // typed.
                action(text);
            }
        },
        parent);
}

engine::GameObject* BaseGM::CreateGroup() {
    if (!GM) {
        return nullptr;
    }
    // Groups share one name and one position and would overlap, hence each starts inactive and
    // ShowGroup opens one at a time. To fill a group, pass its transform as `parent` to the Create
    // functions.
    engine::RectTransform& group = MakeColumn("Group", kGroupTop);
    m_AllGrouptList.emplace_back(&group);
    group.gameObject().SetActive(false);
    return &group.gameObject();
}

void BaseGM::SetMainColumnSize(engine::Vec2 size) {
    if (engine::RectTransform* column = Group.get()) {
        column->SetSizeDelta(size);
        if (auto* grid = column->gameObject().GetComponent<engine::GridLayoutGroup>()) {
            // Cells are set again from the current item size, so a change to it since the column
            // was built takes effect here.
            grid->cellSize = {static_cast<float>(m_ItemWidth), static_cast<float>(m_ItemHeigh)};
        }
    }
    if (engine::Text* label = m_Txt.get()) {
        label->rectTransform()->SetSizeDelta(
            {static_cast<float>(m_ItemWidth), static_cast<float>(m_ItemHeigh)});
    }
}

void BaseGM::HideGM() {
    if (m_CanvasGroup) {
        m_CanvasGroup->alpha = 1;
    }
    // With m_Show false, the next click on the toggle flips it to true and brings the full column
    // back, which is why the caption says "back".
    m_Show = false;
    if (m_Txt) {
        m_Txt->SetText(kBackLabel);
    }
    SetMainColumnSize({static_cast<float>(m_ItemWidth), static_cast<float>(m_ItemHeigh)});
    for (const auto& group : m_AllGrouptList) {
        if (group) {
            group->gameObject().SetActive(false);
        }
    }
}

void BaseGM::ShowOrHide() {
    m_Show = !m_Show;
    if (!m_Show) {
        // HideGM must come first: it sets the "back" caption and full opacity, which the lines
        // below replace. Only alpha hides the column; its object stays active.
        HideGM();
        if (m_Txt) {
            m_Txt->SetText(kShowLabel);
        }
        if (m_CanvasGroup) {
            m_CanvasGroup->alpha = 0;
        }
        return;
    }
    if (m_CanvasGroup) {
        m_CanvasGroup->alpha = 1;
    }
    if (m_Txt) {
        m_Txt->SetText(kHideLabel);
    }
    // Undoes the shrinking by HideGM with the size saved in Start.
    SetMainColumnSize(m_StartSize);
    for (const auto& group : m_AllGrouptList) {
        if (group) {
            group->gameObject().SetActive(false);
        }
    }
}

// A null or unlisted `group` matches no entry, which leaves just the shrunken column with its
// "back" button.
void BaseGM::ShowGroup(engine::GameObject* group) {
    HideGM();
    for (const auto& g : m_AllGrouptList) {
        if (g) {
            g->gameObject().SetActive(&g->gameObject() == group);
        }
    }
}
