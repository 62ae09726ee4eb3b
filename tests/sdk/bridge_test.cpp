/*
 * Checks which Android calls and which visible effects the SDK facade produces for store links,
 * sharing, toasts and vibration. The desktop bridge records each Java call as text in call order,
 * while the recorded URL opener, clipboard and notices hold what a player would see. A test
 * normally calls Start(), acts through SDKMgr, SdkTools or GlobalMgr, and then compares those
 * records. The last two tests cover a run without any bridge and the results that come back from
 * sharing.
 */
#include <gmock/gmock.h>

#include "data/global_mgr.h"
#include "sdk/native_share.h"
#include "sdk/sdk_config.h"
#include "sdk/sdk_tools.h"
#include "sdk_fixture.h"

namespace {

using namespace sdk_test;
using testing::ElementsAre;
using testing::HasSubstr;

// Gives short access to the platform's recordings, which exist once Start() has brought up the
// platform services. Urls() returns a copy, so call it again after a further action.
class BridgeTest : public SdkFixture {
  protected:
    DesktopAndroidBridge& Calls() { return platform().desktopBridge(); }
    std::vector<std::string> Urls() { return platform().recordedUrls()->opened(); }
};

TEST_F(BridgeTest, WithoutTheStoreTheStoreLinkGoesToTheUrlOpener) {
    Start();
    SDKMgr::RateGame();
    // The engine's opener shows a store deep link as the store's web page on the desktop.
    EXPECT_THAT(Urls(),
                ElementsAre("https://store.example/store/apps/details?id=com.velmora.frog"));
    // Without the store package no intent is even constructed; the link goes to the URL opener
    // alone.
    for (const auto& call : Calls().calls()) {
        EXPECT_THAT(call, testing::Not(HasSubstr("new android.content.Intent")));
    }
}

TEST_F(BridgeTest, WithTheStoreAnExplicitIntentOpensTheStorePage) {
    // Listing the package makes the store count as installed, which selects the intent instead of
    // the URL opener.
    bridge.installedPackages = {"com.android.vending"};
    Start();
    SDKMgr::OpenChanel("org.example.other");
    const auto& calls = Calls().calls();
    // Calls recorded before the intent's construction are left out, so the comparison fixes only
    // the sequence from there to the end, where nothing may follow startActivity.
    auto first = std::find(calls.begin(), calls.end(), "new android.content.Intent()");
    ASSERT_NE(first, calls.end());
    std::vector<std::string> intentCalls(first, calls.end());
    EXPECT_THAT(intentCalls,
                ElementsAre("new android.content.Intent()", "android.content.Intent.ACTION_VIEW",
                            "<android.content.Intent>.setAction(\"android.intent.action.VIEW\")",
                            "android.net.Uri.parse(\"market://details?id=org.example.other\")",
                            "<android.content.Intent>.setPackage(\"com.android.vending\")",
                            "<android.content.Intent>.setData(<android.net.Uri>)",
                            "org.pondhop.engine.GameActivity.currentActivity",
                            "<android.app.Activity>.startActivity(<android.content.Intent>)"));
    // The desktop's store activity shows the web page.
    EXPECT_THAT(Urls(), ElementsAre(testing::EndsWith("id=org.example.other")));
}

TEST_F(BridgeTest, SharedTextsEndWithTheStoreAddressOfThePackage) {
    Start();
    // The empty description matters too: the address is still appended, and the shared text then
    // begins with the line break.
    for (const std::string desc : {"Come and hop!", ""}) {
        SDKMgr::ShareOther(desc);
        auto texts = platform().recordedClipboard()->texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(),
                  desc + "\n https://store.example/store/apps/details?id=com.velmora.frog");
    }
    // A plain message goes out unchanged, without the store address that ShareOther appends.
    SDKMgr::SDKSendMessage("just this");
    EXPECT_EQ(platform().recordedClipboard()->texts().back(), "just this");
    bool chooser = false;
    for (const auto& call : Calls().calls()) {
        // The call is matched by a part of its text, so its receiver and any further arguments do
        // not matter.
        chooser =
            chooser || call.find("createChooser(<android.content.Intent>, \"Share Games\")") !=
                           std::string::npos;
    }
    EXPECT_TRUE(chooser);
    EXPECT_THAT(
        Calls().calls(),
        testing::Contains("<android.content.Intent>.putExtra(\"android.intent.extra.SUBJECT\", "
                          "\"Pondhop\")"));
}

TEST_F(BridgeTest, ToastAndVibrationReuseTheObjectsObtainedTheFirstTime) {
    Start();
    // Nothing is obtained from Java until the first tool call needs it.
    EXPECT_FALSE(SdkTools::s_Init());
    SDKMgr::ShowTost("hello");
    SDKMgr::Vibrator(50);
    SDKMgr::ShowTost("again");
    SdkTools::RequestGDRP(true);
    EXPECT_TRUE(SdkTools::s_Init());
    auto count = [&](const std::string& text) {
        return std::count(Calls().calls().begin(), Calls().calls().end(), text);
    };
    // Four calls, two toasts, a vibration and a consent request, share one tool object and one
    // activity lookup. A count above one would mean that the cached objects were fetched again.
    EXPECT_EQ(count("new com.orrin.playtool.tool()"), 1);
    EXPECT_EQ(count("org.pondhop.engine.GameActivity.currentActivity"), 1);
    EXPECT_EQ(count("<com.orrin.playtool.tool>.setVibrator(<android.app.Activity>, 50)"), 1);
    EXPECT_EQ(count("<com.orrin.playtool.tool>.gdpr(<android.app.Activity>, true)"), 1);
    // The later toast replaces "hello".
    EXPECT_EQ(platform().notices().toast(), "again");
    EXPECT_TRUE(platform().notices().vibrating());
}

TEST_F(BridgeTest, TheProgressStoresVibrationRequestReachesTheFacade) {
    Start();
    SDKMgr::Instance();  // the facade listens from the start-up on
    GlobalMgr::Vibrate(50);
    GlobalMgr::Vibrate(40);
    const auto& calls = Calls().calls();
    // Each duration arrives unchanged and exactly once; a facade that listened twice would record
    // two calls per request.
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         "<com.orrin.playtool.tool>.setVibrator(<android.app.Activity>, 50)"),
              1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         "<com.orrin.playtool.tool>.setVibrator(<android.app.Activity>, 40)"),
              1);
}

TEST_F(BridgeTest, AndroidErrorsAreLoggedAndNeverReachTheGame) {
    // No platform services at all: every bridge call fails.
    ASSERT_TRUE(engine().scenes().LoadNow("A"));
    // SendMessage handles the failure itself and logs it, unlike the tool call two lines below.
    EXPECT_NO_THROW(SdkTools::SendMessage("text"));
    EXPECT_TRUE(log().Contains("no Android bridge"));
    EXPECT_THROW(SdkTools::ShowTost("x"), JavaError) << "the tool calls are not guarded";
    // The same toast through the facade does not throw: SDKMgr catches what SdkTools lets through.
    // Game code that calls SdkTools directly would have to catch JavaError itself.
    EXPECT_NO_THROW(SDKMgr::ShowTost("x"));
    EXPECT_NO_THROW(SDKMgr::Vibrator(50));
    EXPECT_NO_THROW(SDKMgr::RateGame());
    // The log prefix "exception" is joined to the message without a separator, so the expected
    // text has none either.
    EXPECT_TRUE(log().Contains("exceptionno Android bridge"));
    EXPECT_TRUE(log().Contains("Vibrator: no Android bridge"));
}

TEST_F(BridgeTest, ShareResultsArriveAtTheNativeShareObject) {
    Start();
    Heard& success = Listen("ShareSuccess");
    NativeShare& share = NativeShare::Instance();
    EXPECT_EQ(share.gameObject().name(), "NativeShare");
    // A second call must return the same object, since results are delivered to that one instance.
    EXPECT_EQ(&NativeShare::Instance(), &share);
    share.DoNativeShare("anything");
    EXPECT_TRUE(log().Contains("DoNativeShare"));
    // Cancelling raises no ShareSuccess event; only OnShareSuccess below brings the count to one.
    share.OnShareCancel("cancelled");
    EXPECT_EQ(success.size(), 0U);
    share.OnShareSuccess("ok");
    EXPECT_EQ(success.size(), 1U);
}

}  // namespace
