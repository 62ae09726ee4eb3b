#pragma once

#include <string>

#include "engine/platform/android_bridge.h"
#include "frame/base_manager.h"

// The operating-system actions the game needs, through the engine's Android bridge: the
// store page, sharing, a package test, toasts, vibration and the consent dialog. Errors of
// the bridge come as engine::platform::JavaError. Main thread only.
class SdkTools {
  public:
    static constexpr const char* kStorePackage = "com.android.vending";
    static constexpr const char* kToolClass = "com.orrin.playtool.tool";

    static void OpenChanel(const std::string& appName);
    static void ShareOther(const std::string& desc, const std::string& appName);
    static void SendMessage(const std::string& message);
    static void ShowTost(const std::string& message);
    static void Vibrator(int time);
    static void RequestGDRP(bool isTest);

    // The link texts, for the two operations above and their tests.
    static std::string StoreLink(const std::string& appName);
    static std::string ShareText(const std::string& desc, const std::string& appName);

    // Whether InitJavaObject has obtained the activity and the tool object in this run.
    static bool s_Init();

  private:
    // The activity and tool object of this run.
    struct Statics : BaseManager<Statics> {
        bool init = false;
        engine::platform::JavaObject activity;
        engine::platform::JavaObject s_ToolJavaObject;
    };

    static engine::platform::AndroidBridge& Bridge();
    static engine::platform::JavaObject CurrentActivity();
    static void InitJavaObject();
    static bool ChecakPacakge(const std::string& pName);
    static void Share(const std::string& text);
};
