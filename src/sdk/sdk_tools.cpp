/*
 * Carries out Android actions by calling Java objects through the engine's bridge, which is looked
 * up afresh from the current engine on each use. The store page and sharing build an Intent call
 * by call and hand it to the current activity. Toasts, vibration and the consent dialog go to one
 * tool object instead, which InitJavaObject makes on first need and keeps in Statics together with
 * the activity. Sharing and the package test log their failures and go on; elsewhere an exception
 * reaches the caller.
 */
#include "sdk/sdk_tools.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "sdk/sdk_config.h"

namespace {

using engine::platform::JavaError;
using engine::platform::JavaObject;
using engine::platform::JavaValue;

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";

}  // namespace

engine::platform::AndroidBridge& SdkTools::Bridge() {
    auto* services = engine::platform::PlatformServices::Find(engine::Engine::Current());
    // Thrown rather than returned as null, so ChecakPacakge and Share can turn a missing bridge
    // into a log line with the handler they already have.
    if (!services) {
        throw JavaError("no Android bridge: the platform services are not installed");
    }
    return services->bridge();
}

JavaObject SdkTools::CurrentActivity() {
    return engine::platform::AsObject(Bridge().StaticField(
        engine::platform::kPlayerClass, engine::platform::kCurrentActivityField));
}

bool SdkTools::s_Init() {
    return Statics::Instance().init;
}

void SdkTools::InitJavaObject() {
    Statics& s = Statics::Instance();
    if (s.init) {
        return;
    }
    s.activity = CurrentActivity();
    s.s_ToolJavaObject = Bridge().Construct(kToolClass);
    // Set last: if getting the activity or building the tool object throws, init stays false and
    // the next call tries again.
    s.init = true;
}

bool SdkTools::ChecakPacakge(const std::string& pName) {
    try {
        auto& bridge = Bridge();
        JavaObject activity = CurrentActivity();
        JavaObject manager =
            engine::platform::AsObject(bridge.Invoke(activity, "getPackageManager"));
        JavaValue launch = bridge.Invoke(manager, "getLaunchIntentForPackage", {pName});
        // Android returns null when the package is absent or has nothing to launch. A failed call
        // also ends as false, which sends OpenChanel down its link route.
        return !engine::platform::IsNull(launch);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("exception") + e.what());
        return false;
    }
}

std::string SdkTools::StoreLink(const std::string& appName) {
    return "market://details?id=" + appName;
}

std::string SdkTools::ShareText(const std::string& desc, const std::string& appName) {
    // With desc "Hi" and appName "a.b" the text is "Hi", a line break, a space, then the store
    // address followed by "/store/apps/details?id=a.b".
    return desc + "\n " + SDKConfig::StoreWebAddress() + "/store/apps/details?id=" + appName;
}

void SdkTools::OpenChanel(const std::string& appName) {
    std::string link = StoreLink(appName);
    // Without platform services the test fails inside Bridge and gives false, the lookup below
    // finds nothing either, and the call ends quietly with no page opened.
    if (!ChecakPacakge(kStorePackage)) {
        auto* services = engine::platform::PlatformServices::Find(engine::Engine::Current());
        if (services) {
            services->OpenUrl(link);
        }
        return;
    }
    auto& bridge = Bridge();
    JavaObject intent = bridge.Construct(kIntent);
    bridge.Invoke(intent, "setAction", {bridge.StaticField(kIntent, "ACTION_VIEW")});
    JavaValue uri = bridge.InvokeStatic(kUri, "parse", {link});
    // Ties the intent to the store app, so Android does not offer other apps that handle the same
    // link.
    bridge.Invoke(intent, "setPackage", {std::string(kStorePackage)});
    bridge.Invoke(intent, "setData", {uri});
    bridge.Invoke(CurrentActivity(), "startActivity", {intent});
}

void SdkTools::Share(const std::string& text) {
    try {
        auto& bridge = Bridge();
        JavaObject intent = bridge.Construct(kIntent);
        bridge.Invoke(intent, "setAction", {bridge.StaticField(kIntent, "ACTION_SEND")});
        bridge.Invoke(intent, "setType", {std::string("text/plain")});
        bridge.Invoke(intent, "putExtra",
                      {bridge.StaticField(kIntent, "EXTRA_SUBJECT"), SDKConfig::ProductName()});
        bridge.Invoke(intent, "putExtra", {bridge.StaticField(kIntent, "EXTRA_TEXT"), text});
        bridge.Invoke(intent, "setFlags", {bridge.StaticField(kIntent, "FLAG_ACTIVITY_NEW_TASK")});
        // The chooser wraps the finished intent, so its action, type and extras must be set before
        // this call.
        JavaValue chooser =
            bridge.InvokeStatic(kIntent, "createChooser", {intent, std::string("Share Games")});
        bridge.Invoke(CurrentActivity(), "startActivity", {chooser});
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void SdkTools::ShareOther(const std::string& desc, const std::string& appName) {
    Share(ShareText(desc, appName));
}

void SdkTools::SendMessage(const std::string& message) {
    Share(message);
}

void SdkTools::ShowTost(const std::string& message) {
    InitJavaObject();
    Statics& s = Statics::Instance();
    Bridge().Invoke(s.s_ToolJavaObject, "showToast", {s.activity, message});
}

void SdkTools::Vibrator(int time) {
    InitJavaObject();
    Statics& s = Statics::Instance();
    Bridge().Invoke(s.s_ToolJavaObject, "setVibrator", {s.activity, std::int32_t{time}});
}

void SdkTools::RequestGDRP(bool isTest) {
    InitJavaObject();
    Statics& s = Statics::Instance();
    Bridge().Invoke(s.s_ToolJavaObject, "gdpr", {s.activity, isTest});
}
