#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/platform/android_bridge.h"
#include "engine/platform/desktop_effects.h"

namespace engine::platform {

struct DesktopBridgeOptions {
    // Packages the simulated package manager finds installed.
    std::set<std::string> installedPackages;
    // The store's web page for an application, its package id appended.
    std::string storeDetailsAddress = "https://store.example/store/apps/details?id=";
};

// The Android classes the game uses, done the desktop's way: a viewing intent opens its
// address in the browser, a share puts the text on the clipboard with a toast, the tool
// class's toast and vibration show on screen and its consent flow is logged. Every call is
// recorded ("new android.content.Intent()", "<android.content.Intent>.setAction(\"...\")").
// Main thread only.
class DesktopAndroidBridge final : public AndroidBridge {
  public:
    // `notices` may be null: toasts and cues are then only logged.
    DesktopAndroidBridge(UrlOpener& opener, Clipboard& clipboard, ScreenNotices* notices,
                         DesktopBridgeOptions options = {});

    JavaObject Construct(std::string_view className, std::vector<JavaValue> args = {}) override;
    JavaValue StaticField(std::string_view className, std::string_view field) override;
    JavaValue InvokeStatic(std::string_view className, std::string_view method,
                           std::vector<JavaValue> args = {}) override;
    JavaValue Invoke(const JavaObject& target, std::string_view method,
                     std::vector<JavaValue> args = {}) override;

    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

  private:
    void Record(std::string call, const std::vector<JavaValue>& args);
    void StartActivity(const JavaObject& intent);

    UrlOpener& opener_;
    Clipboard& clipboard_;
    ScreenNotices* notices_;
    DesktopBridgeOptions options_;
    std::vector<std::string> calls_;
    JavaObject activity_;
};

}  // namespace engine::platform
