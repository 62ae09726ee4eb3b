/*
 * Keeps two objects in step with the Toggle beside it, one for each state. Start binds the
 * listener and paints the first state.
 */
#include "screens/switch_toggle.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"

void SwitchToggle::Fields(engine::FieldTable& t) {
    t.Add("onObj", &SwitchToggle::onObj).Add("offObj", &SwitchToggle::offObj);
}

void SwitchToggle::Start() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) {
        engine::Debug::LogError("SwitchToggle \"" + name() + "\": no Toggle on its object");
        return;
    }
    toggle->onValueChanged.AddListener({this, &SwitchToggle::OnSwitch});
    // The listener hears changes only, so the state at start is applied by hand.
    OnSwitch(toggle->isOn());
}

void SwitchToggle::OnSwitch(bool isOn) {
    if (onObj) {
        onObj->SetActive(isOn);
    }
    if (offObj) {
        offObj->SetActive(!isOn);
    }
}
