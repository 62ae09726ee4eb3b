#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

using namespace platform_test;

class BridgeTest : public PlatformFixture {
  protected:
    AndroidBridge& bridge() { return platform().bridge(); }
    // Looks the activity up through the static field each time, as callers on the device do. Each
    // use therefore adds an entry to the call list.
    JavaObject Activity() {
        return AsObject(bridge().StaticField(kPlayerClass, kCurrentActivityField));
    }
    // A package counts as installed when the package manager has a launch intent for it; null
    // means it does not.
    bool Installed(const std::string& package) {
        JavaObject pm = AsObject(bridge().Invoke(Activity(), "getPackageManager"));
        return !IsNull(bridge().Invoke(pm, "getLaunchIntentForPackage", {package}));
    }
    // The store page through an explicit viewing intent for the store's package.
    void OpenStoreIntent(const std::string& link) {
        JavaObject intent = bridge().Construct("android.content.Intent");
        bridge().Invoke(intent, "setAction",
                        {bridge().StaticField("android.content.Intent", "ACTION_VIEW")});
        JavaValue uri = bridge().InvokeStatic("android.net.Uri", "parse", {link});
        // Ties the intent to the store app. This is what makes startActivity throw when that
        // package is not installed, while OpenUrl with the same link succeeds.
        bridge().Invoke(intent, "setPackage", {std::string("com.android.vending")});
        // The data is the Uri object made by parse, not the link text.
        bridge().Invoke(intent, "setData", {uri});
        bridge().Invoke(Activity(), "startActivity", {intent});
    }
};

// Tries both ways to the store page, first without the store package and then with it. In the
// second half the market link ends up as a web address with the same id, so the browser can open
// it.
TEST_F(BridgeTest, StorePageOpensInTheBrowserEitherWay) {
    const std::string link = "market://details?id=com.velmora.frog";
    const std::string web = "https://store.example/store/apps/details?id=com.velmora.frog";
    EXPECT_FALSE(Installed("com.android.vending"));
    EXPECT_TRUE(platform().OpenUrl(link));  // the engine's address opener
    EXPECT_THROW(OpenStoreIntent(link), JavaError);

    // The package list is changed before Fresh(), so that the new platform starts with it.
    bridgeOptions.installedPackages = {"com.android.vending"};
    Fresh();
    EXPECT_TRUE(Installed("com.android.vending"));
    bridge().Construct("android.content.Intent");
    // Clears the entries left by Installed() and Construct() above, so the list below holds just
    // the calls of OpenStoreIntent.
    platform().desktopBridge().ClearCalls();
    OpenStoreIntent(link);
    EXPECT_EQ(platform().recordedUrls()->opened(), std::vector<std::string>{web});
    // Arguments are evaluated before the call they belong to. That is why ACTION_VIEW is listed
    // ahead of setAction, and currentActivity directly ahead of startActivity.
    EXPECT_EQ(platform().desktopBridge().calls(),
              (std::vector<std::string>{
                  "new android.content.Intent()",
                  "android.content.Intent.ACTION_VIEW",
                  "<android.content.Intent>.setAction(\"android.intent.action.VIEW\")",
                  "android.net.Uri.parse(\"market://details?id=com.velmora.frog\")",
                  "<android.content.Intent>.setPackage(\"com.android.vending\")",
                  "<android.content.Intent>.setData(<android.net.Uri>)",
                  "org.pondhop.engine.GameActivity.currentActivity",
                  "<android.app.Activity>.startActivity(<android.content.Intent>)",
              }));
    // Documents are opened as they are.
    platform().OpenUrl("https://example.org/privacy#privacy");
    EXPECT_EQ(platform().recordedUrls()->opened().back(), "https://example.org/privacy#privacy");
}

// A send intent wrapped in a chooser puts the extra text on the clipboard, line break included,
// and raises a toast. The subject is not copied, and no address is opened.
TEST_F(BridgeTest, ASharedTextGoesToTheClipboardWithAToast) {
    render();
    const std::string kIntent = "android.content.Intent";
    JavaObject intent = bridge().Construct(kIntent);
    bridge().Invoke(intent, "setAction", {bridge().StaticField(kIntent, "ACTION_SEND")});
    bridge().Invoke(intent, "setType", {std::string("text/plain")});
    bridge().Invoke(intent, "putExtra",
                    {bridge().StaticField(kIntent, "EXTRA_SUBJECT"), std::string("Pondhop")});
    bridge().Invoke(intent, "putExtra",
                    {bridge().StaticField(kIntent, "EXTRA_TEXT"), std::string("Hop!\n link")});
    bridge().Invoke(intent, "setFlags", {bridge().StaticField(kIntent, "FLAG_ACTIVITY_NEW_TASK")});
    JavaValue chooser =
        bridge().InvokeStatic(kIntent, "createChooser", {intent, std::string("Share Games")});
    bridge().Invoke(Activity(), "startActivity", {chooser});
    EXPECT_EQ(platform().recordedClipboard()->texts(), std::vector<std::string>{"Hop!\n link"});
    // No frame has run since startActivity, so the toast is set during the call itself.
    ASSERT_TRUE(platform().notices().toast());
    EXPECT_TRUE(platform().recordedUrls()->opened().empty());
}

// Takes one tool object through its three effects and checks each on screen or in the log. A frame
// is stepped after each visible effect, because notices are drawn with the frame.
TEST_F(BridgeTest, ToolClassToastVibrationAndConsent) {
    render();
    JavaObject tool = bridge().Construct("com.orrin.playtool.tool");
    JavaObject activity = Activity();
    EXPECT_EQ(Activity(), activity) << "the same activity each time";
    bridge().Invoke(tool, "showToast", {activity, std::string("Saved")});
    Step();
    EXPECT_EQ(platform().notices().toast(), "Saved");
    // Kept from while the toast is up, so the same pixel can be checked for sky once it has gone.
    engine::RectF rect = platform().notices().toastRect();
    EXPECT_TRUE(SameColor(Pixel({rect.x + 2, rect.y + 2}), {0.17F, 0.17F, 0.17F, 1}));
    StepSeconds(2.1);  // real time, as toasts go
    EXPECT_FALSE(platform().notices().toast());
    EXPECT_TRUE(SameColor(Pixel({rect.x + 2, rect.y + 2}), kSky));

    // The type is spelled out because the bridge tells integer widths apart and does not convert a
    // string to a number.
    bridge().Invoke(tool, "setVibrator", {activity, std::int32_t{50}});
    EXPECT_TRUE(platform().notices().vibrating());
    Step();
    // The vibration cue is sampled at the left edge, halfway up the 720-pixel screen.
    EXPECT_TRUE(SameColor(Pixel({2, 360}), ScreenNotices::kCueColor));
    StepSeconds(0.3);
    EXPECT_FALSE(platform().notices().vibrating());
    EXPECT_TRUE(SameColor(Pixel({2, 360}), kSky));

    bridge().Invoke(tool, "gdpr", {activity, true});
    EXPECT_TRUE(log().Contains("consent: the advertising-consent flow ran in test mode"));
    // The list was not cleared in this test, so it starts with the construction of the tool. The
    // vibration call is searched for, since other calls surround it.
    auto calls = platform().desktopBridge().calls();
    EXPECT_EQ(calls.front(), "new com.orrin.playtool.tool()");
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "<com.orrin.playtool.tool>.setVibrator(<android.app.Activity>, 50)"),
              calls.end());
}

// Each row wraps one wrong call in a lambda, so that it runs inside the try block below and not
// while the table is built.
TEST_F(BridgeTest, MistakesAreJavaErrorsWithTheirReason) {
    JavaObject tool = bridge().Construct("com.orrin.playtool.tool");
    struct Case {
        std::function<void()> call;
        std::string error;
    };
    // Unknown class, unknown field, wrong argument type, unknown method, null target and wrong
    // number of arguments are told apart by message. Calling parse without arguments counts as a
    // missing method, since the arguments are part of the lookup.
    std::vector<Case> cases = {
        {[&] { bridge().Construct("com.example.Missing"); },
         "ClassNotFoundException: com.example.Missing"},
        {[&] { bridge().StaticField("android.content.Intent", "ACTION_NOPE"); },
         "NoSuchFieldError: android.content.Intent.ACTION_NOPE"},
        {[&] {
             bridge().Invoke(tool, "setVibrator", {Activity(), std::string("50")});
         },
         "an int was expected, not String"},
        {[&] { bridge().Invoke(tool, "fly", {}); },
         "NoSuchMethodError: com.orrin.playtool.tool.fly()"},
        {[&] { bridge().Invoke(nullptr, "toString", {}); }, "NullPointerException"},
        {[&] { bridge().InvokeStatic("android.net.Uri", "parse", {}); }, "NoSuchMethodError"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw.
            ADD_FAILURE() << "no error, wanted " << c.error;
        } catch (const JavaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// Descriptions keep types apart: a 64-bit 5 reads "5L", while a 32-bit 50 has no suffix and
// strings are quoted. An empty object reference is null just as an empty value is, and unboxing
// does not convert, so the integer 1 is not accepted as a bool.
TEST(JavaValues, DescribeAndUnbox) {
    EXPECT_EQ(Describe(JavaValue{}), "null");
    EXPECT_EQ(Describe(JavaValue{true}), "true");
    EXPECT_EQ(Describe(JavaValue{std::int32_t{50}}), "50");
    EXPECT_EQ(Describe(JavaValue{std::int64_t{5}}), "5L");
    EXPECT_EQ(Describe(JavaValue{std::string("a")}), "\"a\"");
    EXPECT_EQ(AsInt(JavaValue{std::int32_t{3}}), 3);
    EXPECT_TRUE(IsNull(JavaValue{JavaObject{}}));
    EXPECT_THROW(AsBool(JavaValue{std::int32_t{1}}), JavaError);
}

}  // namespace
