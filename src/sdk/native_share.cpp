#include "sdk/native_share.h"

#include "engine/core/log.h"
#include "frame/sdk_event_dispatcher.h"

NativeShare& NativeShare::Instance() {
    if (!_instance) {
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
    SDKEventDispatcher::Instance().Dispatch("ShareSuccess");
}

void NativeShare::OnShareCancel(const std::string& /*result*/) {}
