/*
 * Turns JSON content into live objects and checks fields, references, prefab copies, limits and
 * error messages. The component types below are registered in SetUp, before any content is
 * compiled, because content refers to them by name. Tests take one of two ways in: they write a
 * file under Resources and load it through Prefab, or they hand JSON text to CompileError and read
 * the message. Broken content loaded as a prefab gives null and a log line, compiling it directly
 * throws ContentError, and a failure in Awake comes out of Instantiate.
 */
#include <gmock/gmock.h>

#include "engine/core/component_registry.h"
#include "engine/core/content_tree.h"
#include "engine/core/fields.h"
#include "support/engine_fixture.h"

namespace {

using testing::HasSubstr;

// A component with one field of each kind content can set.
class Probe : public engine::Component {
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Vec3 target;
    engine::Color tint;
    std::vector<int> steps;
    // Content gives a reference as an object path: "Kid" for a child, "." for the object itself.
    engine::Ref<engine::GameObject> buddy;
    // A component reference is written the same way and resolves to the Probe on the object found;
    // a subclass such as BigProbe will do.
    std::vector<engine::Ref<Probe>> links;
    std::shared_ptr<engine::TextAsset> note;
    // What Awake saw: the fields are set and the children exist before any Awake.
    int countAtAwake = -1;
    std::size_t childrenAtAwake = 0;

    // The names given here are the keys that JSON may use, and any other key is an error. The two
    // values recorded by Awake are left out, so content cannot set them.
    static void Fields(engine::FieldTable& t) {
        t.Add("count", &Probe::count)
            .Add("speed", &Probe::speed)
            .Add("flag", &Probe::flag)
            .Add("label", &Probe::label)
            .Add("target", &Probe::target)
            .Add("tint", &Probe::tint)
            .Add("steps", &Probe::steps)
            .Add("buddy", &Probe::buddy)
            .Add("links", &Probe::links)
            .Add("note", &Probe::note);
    }

  protected:
    void Awake() override {
        // Taken down at once, so a test can tell what was set before Awake from what changed
        // later. A count still at -1 means Awake has not run.
        countAtAwake = count;
        childrenAtAwake = transform().childCount();
    }
};

// A subclass inherits its base's fields.
class BigProbe : public Probe {
  public:
    int extra = 0;
    static void Fields(engine::FieldTable& t) {
        // Static functions do not override one another, so the base's fields join the table
        // through this call. Without it, "count" on a BigProbe would be an unknown field.
        Probe::Fields(t);
        t.Add("extra", &BigProbe::extra);
    }
};

// Its creation step fails, as one reading a missing table would.
class Failing : public engine::Component {
  protected:
    void Awake() override { throw engine::ContentError("Datas/Missing.txt: cannot be read"); }
};

class Content : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        engine().components().Register<Probe>();
        engine().components().Register<BigProbe>();
        engine().components().Register<Failing>();
    }
    // Gives null if the resource is missing or broken.
    std::shared_ptr<engine::Prefab> Prefab(const std::string& path) {
        return engine().resources().Get<engine::Prefab>(path);
    }
    // Compiling reports what is wrong with content; this gives the message.
    std::string CompileError(const std::string& json) {
        // Only ContentError is turned into text; another type of exception leaves the function and
        // fails the test. An empty result means the content compiled. "Resources/T.json" is just
        // the name that messages begin with, and no such file is written.
        try {
            engine().CompileContent(engine::Json::parse(json), false, "Resources/T.json");
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(Content, FieldsAreSetByNameBeforeAwake) {
    Asset("Resources/Texts/Hello.txt", "hello");
    Asset("Resources/Things/Probe.json", R"({
        "name": "Root", "position": [1, 2], "rotation": 30, "scale": 2, "layer": "UI",
        "components": [{"type": "Probe", "count": 3, "speed": 1.5, "flag": true, "label": "hi",
                        "target": [1, 2, 3], "tint": "#ff000080", "steps": [1, 2],
                        "buddy": "Kid", "links": [".", "Kid"], "note": "Texts/Hello"}],
        "children": [{"name": "Kid", "active": false,
                      "components": [{"type": "BigProbe", "extra": 7, "count": 1}]}]
    })");
    // The layer must have its name before the prefab is loaded, since an unknown layer name is an
    // error.
    engine().layers().Set(5, "UI");
    auto prefab = Prefab("Things/Probe");
    ASSERT_TRUE(prefab);
    auto& root = prefab->Instantiate(world());
    auto* p = root.GetComponent<Probe>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->countAtAwake, 3);
    EXPECT_EQ(p->childrenAtAwake, 1U);
    EXPECT_FLOAT_EQ(p->speed, 1.5F);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->target, (engine::Vec3{1, 2, 3}));
    // The last two hex digits are the alpha: 80 is 128 of 255, or about 0.502, hence the margin.
    EXPECT_NEAR(p->tint.a, 0.5, 0.01);
    EXPECT_EQ(p->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(root.layer(), 5);
    // A single number scales x and y and leaves z at 1.
    EXPECT_EQ(root.transform().localScale(), (engine::Vec3{2, 2, 1}));
    EXPECT_EQ(root.transform().localRotation(), 30);
    ASSERT_TRUE(p->note);
    EXPECT_EQ(p->note->text(), "hello");

    auto* kid = root.transform().Find("Kid");
    ASSERT_TRUE(kid);
    EXPECT_FALSE(kid->gameObject().activeSelf());
    auto* big = kid->gameObject().GetComponent<BigProbe>();
    EXPECT_EQ(big->extra, 7);
    EXPECT_EQ(big->count, 1);
    EXPECT_EQ(big->countAtAwake, -1) << "an inactive object is not awake yet";
    // References reach an inactive object as well, even though it has not woken.
    EXPECT_EQ(p->buddy.get(), &kid->gameObject());
    ASSERT_EQ(p->links.size(), 2U);
    EXPECT_EQ(p->links[0].get(), p);
    // Kid carries a BigProbe, and the link declared for Probe accepts it.
    EXPECT_EQ(p->links[1].get(), big);
}

TEST_F(Content, EachInstantiationIsAFreshCopyWithItsOwnReferences) {
    Asset("Resources/Pair.json",
          R"({"name": "Pair", "components": [{"type": "Probe", "buddy": "B"}],
        "children": [{"name": "B"}]})");
    auto prefab = Prefab("Pair");
    auto& first = prefab->Instantiate(world());
    auto& second = prefab->Instantiate(world());
    EXPECT_NE(&first, &second);
    // Changing one copy must show neither in the other copy nor in the prefab it was made from.
    first.GetComponent<Probe>()->count = 9;
    EXPECT_EQ(second.GetComponent<Probe>()->count, 0);
    // Both copies have a child named "B"; each buddy must point to the one in its own copy.
    EXPECT_EQ(second.GetComponent<Probe>()->buddy.get(),
              &second.transform().Find("B")->gameObject());
}

TEST_F(Content, NestedPrefabsTakeOverridesAndKeepTheirReferencesInside) {
    Asset("Resources/Frog.json", R"({"name": "Frog", "components": [{"type": "Probe", "count": 1,
        "buddy": "Eye"}], "children": [{"name": "Eye"}]})");
    // An entry with "prefab" may rename the copy, place it, change fields by component type and
    // add children. Big gets count 3 and a Hat beside its own Eye, while Small keeps the prefab's
    // count of 1.
    Asset("Resources/Pond.json", R"({"name": "Pond", "children": [
        {"prefab": "Frog", "name": "Big", "position": [3, 0], "fields": {"Probe": {"count": 3}},
         "children": [{"name": "Hat"}]},
        {"prefab": "Frog", "name": "Small"},
        {"name": "Watcher", "components": [{"type": "Probe", "links": ["Big", "Small"]}]}]})");
    auto& pond = Prefab("Pond")->Instantiate(world());
    auto* big = pond.transform().Find("Big");
    auto* small = pond.transform().Find("Small");
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->gameObject().GetComponent<Probe>()->count, 3);
    EXPECT_EQ(small->gameObject().GetComponent<Probe>()->count, 1);
    EXPECT_EQ(big->position(), (engine::Vec3{3, 0, 0}));
    EXPECT_TRUE(big->Find("Hat"));
    // "Eye" was written inside Frog, so it is looked up within each copy and must not reach the
    // other frog's eye.
    EXPECT_EQ(big->gameObject().GetComponent<Probe>()->buddy.get(),
              &big->Find("Eye")->gameObject());
    EXPECT_EQ(small->gameObject().GetComponent<Probe>()->buddy.get(),
              &small->Find("Eye")->gameObject());
    // Watcher has no children, yet its links find Big and Small beside it: a path is not confined
    // to the objects below the one that holds it.
    auto* watcher = pond.transform().Find("Watcher")->gameObject().GetComponent<Probe>();
    ASSERT_EQ(watcher->links.size(), 2U);
    EXPECT_EQ(watcher->links[1].get(), small->gameObject().GetComponent<Probe>());
}

TEST_F(Content, MistakesNameTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each fragment must occur somewhere in the message. The first two spell out the whole trail,
    // from file to root, child index and name, and component index and type. The rest pin down the
    // part that matters for their mistake.
    const Case cases[] = {
        {R"({"name": "R", "components": [{"type": "Nope"}]})",
         R"(Resources/T.json: root > components[0] "Nope": unknown component "Nope")"},
        {R"({"name": "R", "children": [{"name": "K", "components": [{"type": "Probe", "cont": 1}]}]})",
         R"(Resources/T.json: root > children[0] "K" > components[0] "Probe": unknown field "cont" of Probe)"},
        {R"({"name": "R", "components": [{"type": "Probe", "count": "three"}]})",
         R"(root > components[0] "Probe" > "count": )"},
        {R"({"name": "R", "components": [{"type": "Probe", "buddy": "Ghost"}]})",
         R"(no object at path "Ghost")"},
        {R"({"name": "R", "colour": 1})", R"(root: unknown member "colour")"},
        {R"({"name": "R", "layer": "Nowhere"})", R"(unknown layer "Nowhere")"},
        {R"({"name": "R", "children": [{"prefab": "Missing"}]})", R"(no resource "Missing")"},
        {R"({"name": "R", "components": [{"type": "Probe", "note": "Missing"}]})",
         R"(no resource "Missing")"},
        {R"({"name": "R", "fields": {"Probe": {}}})", R"(needs "prefab")"},
        {R"([1, 2])", "expected an object"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(CompileError(c.json), HasSubstr(c.says)) << c.json;
    }
}

// Objects nested `depth` levels deep, "L1" at the top.
std::string Nested(int depth, const std::string& innermost = "") {
    std::string json;
    for (int i = 1; i <= depth; ++i) {
        json += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    }
    // This text lands in the children of the deepest object. The first loop leaves one object and
    // one list open per level, and the second closes as many, so Nested(2, X) puts X inside L2,
    // which is inside L1.
    json += innermost;
    for (int i = 1; i <= depth; ++i) {
        json += "]}";
    }
    return json;
}

// Covers three kinds of limit: the range for content numbers, the range for 32-bit whole numbers,
// and the nesting depth. The last checks load values that sit exactly on them.
TEST_F(Content, NumbersOutOfRangeAndDeepNestingAreMistakesNamingThePlace) {
    struct Case {
        std::string json;
        const char* says;
    };
    const char* range = "is out of range: content numbers lie within -1e6 to 1e6";
    // 1e39 is too large for a float, and 1e308 fits just a double. 1000001 would fit a float
    // easily, so that case shows the limit of 1e6 being applied for its own sake. The space that
    // ends each fragment makes sure the number was printed in full.
    const Case cases[] = {
        {R"({"name": "R", "position": [1e39, 0]})", "root: the number 1e+39 "},
        {R"({"name": "R", "position": [0, -1e308]})", "root: the number -1e+308 "},
        {R"({"name": "R", "rotation": 1e39})", "root: the number 1e+39 "},
        {R"({"name": "R", "scale": 1e39})", "root: the number 1e+39 "},
        {R"({"name": "R", "scale": [1, 1e39]})", "root: the number 1e+39 "},
        {R"({"name": "R", "components": [{"type": "Probe", "speed": 1e39}]})",
         R"(root > components[0] "Probe" > "speed": the number 1e+39 )"},
        {R"({"name": "R", "components": [{"type": "Probe", "speed": 1000001}]})",
         R"("speed": the number 1000001 )"},
        {R"({"name": "R", "components": [{"type": "Probe", "target": [0, 1e308]}]})",
         R"("target": the number 1e+308 )"},
        {R"({"name": "R", "components": [{"type": "Probe", "tint": [1, 1, 1, 1e39]}]})",
         R"("tint": the number 1e+39 )"},
        {R"({"name": "R", "children": [{"name": "K", "rotation": -1e39}]})",
         R"(root > children[0] "K": the number -1e+39 )"},
    };
    for (const auto& c : cases) {
        std::string error = CompileError(c.json);
        EXPECT_THAT(error, HasSubstr(c.says)) << c.json;
        EXPECT_THAT(error, HasSubstr(range)) << c.json;
        EXPECT_THAT(error, HasSubstr("Resources/T.json: ")) << c.json;
    }
    // 2147483648 and -2147483649 lie one past either end of a 32-bit int. Cut down to 32 bits,
    // 18446744073709551615 would turn into -1, and the layer 4294967296 into 0, so both must be
    // refused before any narrowing. 65 levels is the first depth over the limit, and 30,000 is
    // deep enough to strain code that recurses without one.
    const Case whole[] = {
        {R"({"name": "R", "components": [{"type": "Probe", "count": 1e300}]})",
         R"("count": the number 1e+300 is out of range for a whole number of 32 bits)"},
        {R"({"name": "R", "components": [{"type": "Probe", "count": 2147483648}]})",
         R"("count": the number 2147483648 is out of range)"},
        {R"({"name": "R", "components": [{"type": "Probe", "count": -2147483649}]})",
         R"("count": the number -2147483649 is out of range)"},
        {R"({"name": "R", "components": [{"type": "Probe", "count": 18446744073709551615}]})",
         R"("count": the number 18446744073709551615 is out of range)"},
        {R"({"name": "R", "components": [{"type": "Probe", "count": 2.5}]})",
         R"("count": expected a whole number, not 2.5)"},
        {R"({"name": "R", "components": [{"type": "Probe", "steps": [1, 1e300]}]})",
         R"("steps": the number 1e+300 is out of range)"},
        {R"({"name": "R", "layer": 4294967296})", "root: the number 4294967296 is out of range"},
        {Nested(30'000), "objects nested deeper than 64 levels"},
        {Nested(65), "objects nested deeper than 64 levels"},
    };
    for (const auto& c : whole) {
        // The deeply nested text runs to hundreds of thousands of characters, so a failure shows
        // just its start.
        EXPECT_THAT(CompileError(c.json), HasSubstr(c.says)) << c.json.substr(0, 200);
    }
    // The limits themselves still load.
    EXPECT_EQ(CompileError(Nested(64)), "");
    // Both ends of each range are allowed, and 3.0 passes as a whole number because it has no
    // fraction.
    EXPECT_EQ(CompileError(R"({"name": "R", "position": [1e6, -1e6], "rotation": -1e6, )"
                           R"("components": [{"type": "Probe", "count": 2147483647, "speed": 2.0, )"
                           R"("steps": [-2147483648, 3.0]}]})"),
              "");
}

TEST_F(Content, APrefabCopyCountsItsOwnLevelsTowardsTheDepthLimit) {
    Asset("Resources/Deep.json", Nested(40));
    EXPECT_TRUE(Prefab("Deep"));
    // 24 levels outside and 40 from the prefab make exactly 64, which loads; one more outside
    // makes 65. The entry that names the prefab adds no level beyond the prefab's own root.
    EXPECT_EQ(CompileError(Nested(24, R"({"prefab": "Deep"})")), "");
    EXPECT_THAT(CompileError(Nested(25, R"({"prefab": "Deep"})")),
                HasSubstr("objects nested deeper than 64 levels"));
}

TEST_F(Content, BrokenPrefabReadsAsMissingAndIsLoggedOnce) {
    // Unless the loop is noticed, expanding this prefab would never end.
    Asset("Resources/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
    Asset("Resources/Bad.json", R"({"name": )");
    EXPECT_FALSE(Prefab("Loop"));
    EXPECT_TRUE(log().Contains("includes itself"));
    EXPECT_FALSE(Prefab("Bad"));
    // Asked for again, the broken resource is still null, but the log must not gain a second line.
    EXPECT_FALSE(Prefab("Bad"));
    std::size_t badLines = 0;
    for (const auto& line : log().Texts()) {
        badLines += line.find("\"Bad\" failed to load") != std::string::npos ? 1U : 0U;
    }
    EXPECT_EQ(badLines, 1U);
}

TEST_F(Content, AFailingCreationStepReachesTheCallerAndLeavesTheWorldUsable) {
    Asset("Resources/Fails.json", R"({"name": "Fails", "components": [{"type": "Failing"}]})");
    Asset("Resources/Fine.json", R"({"name": "Fine", "components": [{"type": "Probe"}]})");
    auto fails = Prefab("Fails");
    // Loading works, because the failure sits in Awake, which runs when a copy is made.
    ASSERT_TRUE(fails);
    EXPECT_THROW(fails->Instantiate(world()), engine::ContentError);
    // The world is out of its build: the next copy wakes as usual.
    auto fine = Prefab("Fine");
    ASSERT_TRUE(fine);
    engine::GameObject& copy = fine->Instantiate(world());
    // 0 is the field's default as seen by Awake. A world still stuck in the failed build would not
    // have woken the copy, and the value would be -1.
    EXPECT_EQ(copy.GetComponent<Probe>()->countAtAwake, 0);
}

}  // namespace
