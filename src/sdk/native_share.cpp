/*
 * Finds or creates the share receiver and turns a successful share into a ShareSuccess event for
 * the SDK's listeners.
 */
#include "sdk/native_share.h"

#include "engine/core/log.h"
#include "frame/sdk_event_dispatcher.h"
#include "sdk/sdk_events.h"

NativeShare& NativeShare::Instance() {
    if (!_instance) {
        // An object that already exists is taken before a new one is made, and the lookup runs
        // again whenever _instance is empty.
        _instance = engine::FindObjectOfType<NativeShare>();
    }
    if (!_instance) {
        _instance = &engine::CreateGameObject(kObjectName).AddComponent<NativeShare>();
    }
    return *_instance;
}

void NativeShare::DoNativeShare(const std::string& /*desc*/) {
    engine::Debug::Log("DoNativeShare");
}

void NativeShare::OnShareSuccess(const std::string& /*result*/) {
    SDKEventDispatcher::Instance().Dispatch(SdkEvents::ShareSuccess);
}

void NativeShare::OnShareCancel(const std::string& /*result*/) {}
