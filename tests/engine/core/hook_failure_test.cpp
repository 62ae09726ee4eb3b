/*
 * Makes one chosen lifecycle hook throw and checks that the engine logs it and carries on. Faulty
 * reads a shared name to decide which hook fails, while an object called "Healthy" runs beside it
 * as the yardstick for how often hooks should be called. The log is then counted for one line per
 * object and hook. ContentError is the exception to the rule: it passes through to whoever
 * triggered the hook.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/core/content_error.h"
#include "support/engine_fixture.h"

namespace {

// Unless on an object named "Healthy", throws from the hook named `failing`; counts every call.
class Faulty : public engine::Component {
  public:
    // Shared by all Faulty components and by the tests, so TearDown clears it; a name left over
    // would make hooks throw in the next test.
    static inline std::string failing;
    int awakes = 0, enables = 0, starts = 0, updates = 0, lates = 0, fixeds = 0, focuses = 0;
    int disables = 0;

  protected:
    void Maybe(const char* hook) {
        if (failing == hook && name() != "Healthy") {
            throw std::runtime_error(std::string("broken ") + hook);
        }
    }
    // Here and below the counter rises before Maybe can throw, so it tells how often a hook was
    // entered, whether or not it failed.
    void Awake() override { ++awakes, Maybe("Awake"); }
    void OnEnable() override { ++enables, Maybe("OnEnable"); }
    void Start() override { ++starts, Maybe("Start"); }
    void Update() override { ++updates, Maybe("Update"); }
    void LateUpdate() override { ++lates, Maybe("LateUpdate"); }
    void FixedUpdate() override { ++fixeds, Maybe("FixedUpdate"); }
    void OnApplicationFocus(bool) override { ++focuses, Maybe("OnApplicationFocus"); }
    void OnDisable() override { ++disables, Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
};

// A hook that throws something that is not a std::exception.
class ThrowsInt : public engine::Component {
  protected:
    // An int has no what(), so the log can only speak of an unknown error.
    void Update() override { throw 7; }
};

class HookFailures : public testing_support::EngineFixture {
  protected:
    void TearDown() override { Faulty::failing.clear(); }
    std::size_t LinesWith(const std::string& fragment) {
        std::size_t n = 0;
        for (const auto& line : log().Lines()) {
            n += line.level == engine::LogLevel::Error &&
                         line.text.find(fragment) != std::string::npos
                     ? 1U
                     : 0U;
        }
        return n;
    }
};

TEST_F(HookFailures, EachFailingHookIsLoggedOnceAndTheFrameGoesOn) {
    const char* hooks[] = {"Awake",     "OnEnable",   "Start",
                           "Update",    "LateUpdate", "FixedUpdate",
                           "OnDisable", "OnDestroy",  "OnApplicationFocus"};
    for (const char* hook : hooks) {
        SCOPED_TRACE(hook);
        // Set before the components are added, because Awake and OnEnable already run inside
        // AddComponent.
        Faulty::failing = hook;
        // The count at the end must see this round's lines alone.
        log().Clear();
        auto& broken = world().CreateObject("Broken").AddComponent<Faulty>();
        auto& healthy = world().CreateObject("Healthy").AddComponent<Faulty>();
        Step(3);
        // Switching off and on calls OnDisable and OnEnable again, and the two focus events do the
        // same for their hook, so a repeated failure has the chance to be logged twice.
        broken.gameObject().SetActive(false);
        broken.gameObject().SetActive(true);
        engine().input().Push(engine::InputEvent::Focus(false));
        Step();
        engine().input().Push(engine::InputEvent::Focus(true));
        Step();
        // Every hook of the broken component still ran, each frame, like the healthy one's.
        EXPECT_EQ(broken.updates, healthy.updates);
        EXPECT_EQ(broken.lates, healthy.lates);
        EXPECT_EQ(broken.fixeds, healthy.fixeds);
        // A Start that threw counts as done and is not tried again.
        EXPECT_EQ(broken.starts, 1);
        // Three steps and one after each focus event make five frames.
        EXPECT_GE(broken.updates, 5);
        std::string line = std::string("Faulty.") + hook + " failed: broken " + hook;
        engine::Destroy(broken.gameObject());
        engine::Destroy(healthy.gameObject());
        // OnDestroy runs at the end of this frame, so the lines are counted afterwards; the
        // counters were read earlier, while the components still existed.
        Step();
        EXPECT_EQ(LinesWith(line), 1U) << "once per object and hook";
        EXPECT_TRUE(log().Contains("\"Broken\"")) << "the line names the object";
        EXPECT_EQ(LinesWith("\"Healthy\""), 0U);
    }
}

TEST_F(HookFailures, EachObjectGetsItsOwnLineAndUnknownErrorsAreCaughtToo) {
    Faulty::failing = "Update";
    world().CreateObject("One").AddComponent<Faulty>();
    world().CreateObject("Two").AddComponent<Faulty>();
    world().CreateObject("Odd").AddComponent<ThrowsInt>();
    Step(4);
    // Two objects failing in each of four frames throw eight times but leave two lines.
    EXPECT_EQ(LinesWith("Faulty.Update failed: broken Update"), 2U);
    EXPECT_EQ(LinesWith("ThrowsInt.Update failed: an unknown error"), 1U);
}

// Content errors stop the run on purpose (the game leaves with a message): they pass.
class NeedsContent : public engine::Component {
  protected:
    void Awake() override { throw engine::ContentError("Datas/Missing.txt: cannot be read"); }
};

TEST_F(HookFailures, ContentErrorsStillReachTheCaller) {
    auto& object = world().CreateObject("Loader");
    // The object is active, so Awake runs within AddComponent and the error surfaces right there.
    EXPECT_THROW(object.AddComponent<NeedsContent>(), engine::ContentError);
}

}  // namespace
