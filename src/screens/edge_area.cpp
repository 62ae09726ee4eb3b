/*
 * Binds pointer events on its own object to calls on the MainPanel found above it. Start reads the
 * panel and the side once; from then on the handlers forward enter and exit to the left or right
 * pair, and a click by its position. Content sets side through Fields, and this has to happen
 * before Start.
 */
#include "screens/edge_area.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_event_data.h"
#include "frame/ui_manager.h"
#include "screens/main_panel.h"

void EdgeArea::Fields(engine::FieldTable& t) {
    t.Add("side", &EdgeArea::side);
}

namespace {

// Begins at the given transform itself and climbs towards the root, so the nearest panel wins.
MainPanel* PanelAbove(engine::Transform* at) {
    for (; at; at = at->parent()) {
        if (auto* panel = at->gameObject().GetComponent<MainPanel>()) {
            return panel;
        }
    }
    return nullptr;
}

}  // namespace

void EdgeArea::Start() {
    engine::Ref<MainPanel> panel = PanelAbove(&transform());
    if (!panel || (side != "Left" && side != "Right")) {
        engine::Debug::LogError("EdgeArea \"" + name() +
                                "\": needs a MainPanel above it and side \"Left\" or \"Right\"");
        return;
    }
    // The handlers copy this flag, so changing side later has no effect. They hold the panel
    // through a Ref and look it up at each event, because it may be gone by then.
    bool left = side == "Left";
    UIManager::AddCustomEventListener(*this, engine::EventTriggerType::PointerEnter,
                                      [panel, left](engine::PointerEventData&) {
                                          if (MainPanel* p = panel.get()) {
                                              left ? p->EnterLeftArea() : p->EnterRightArea();
                                          }
                                      });
    UIManager::AddCustomEventListener(*this, engine::EventTriggerType::PointerExit,
                                      [panel, left](engine::PointerEventData&) {
                                          if (MainPanel* p = panel.get()) {
                                              left ? p->ExitLeftArea() : p->ExitRightArea();
                                          }
                                      });
    // The area lies over the strip's end cells: a tap on it is meant for the cell below.
    UIManager::AddCustomEventListener(*this, engine::EventTriggerType::PointerClick,
                                      [panel](engine::PointerEventData& data) {
                                          if (MainPanel* p = panel.get()) {
                                              p->TapCellAt(data.position);
                                          }
                                      });
}
