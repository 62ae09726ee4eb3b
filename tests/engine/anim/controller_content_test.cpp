/*
 * Checks how controller JSON becomes an animator's controller, and what error a mistake in it
 * gives. The first test writes a controller and a prefab that names it, instantiates the prefab
 * and compares the loaded states, clips and transitions with the JSON. The other two load bad
 * content and look for the file, and the place inside it, in the text of the ContentError. Assets
 * are written before the load that reads them. An error text left empty means the load went
 * through, which fails the match.
 */
#include <gmock/gmock.h>

#include "anim_fixture.h"
#include "engine/core/content_error.h"
#include "engine/core/content_tree.h"

namespace anim_test {
namespace {

using testing::HasSubstr;

class ControllerContent : public AnimFixture {
  protected:
    // The message of a controller that does not load.
    std::string LoadError(const std::string& json, const std::string& path) {
        // The resource is asked for without the ending: "Anims/Bad0" is stored as
        // Resources/Anims/Bad0.controller.json.
        Asset("Resources/" + path + ".controller.json", json);
        try {
            // LoadChecked() throws on bad content, where Get() in the first test hands back null
            // and leaves the reason in the log. Only ContentError is caught, so an exception of
            // another type fails the test by itself.
            engine().resources().LoadChecked(path);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        // Reached when the controller loads without complaint. The texts looked for are not empty,
        // so this result cannot match and the case fails.
        return "";
    }
};

// Jump names Idle before Idle is declared, so names can be turned into indices only once the whole
// list is known: Idle is 1, Fall is 3. The "comment" member is accepted, though an unknown member
// such as "clpi" in the next test is an error.
TEST_F(ControllerContent, APrefabsAnimatorTakesItsControllerAndSpeedFromContent) {
    Asset("Resources/Anims/Frog.controller.json", R"({
        "comment": "a frog", "defaultState": "Idle",
        "clips": {"Blink": {"loop": true, "tracks": [{"property": "sprite", "frameRate": 12,
                            "frames": ["Sprites/A", "Sprites/B", "Sprites/C"]}]}},
        "states": [
            {"name": "Jump", "clip": {"length": 0.5}, "transitions": [{"to": "Idle", "exitTime": 0.9}]},
            {"name": "Idle", "clip": "Blink"},
            {"name": "Rest", "clip": "Blink", "speed": 0.5},
            {"name": "Fall"}]})");
    Asset("Resources/Frog.json", R"({"name": "Frog", "components": [
        {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "Anims/Frog", "speed": 2}]})");
    auto prefab = engine().resources().Get<engine::Prefab>("Frog");
    // A failed load gives a null prefab and a reason in the log, so the last log line is printed
    // with the failure. back() on an empty list would be undefined, hence the check.
    ASSERT_TRUE(prefab) << (log().Texts().empty() ? "" : log().Texts().back());
    auto& frog = prefab->Instantiate(world());
    auto* animator = frog.GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    // Speed 2 belongs to this component, while Rest's 0.5 below stays in the controller's state;
    // loading does not multiply one into the other.
    EXPECT_EQ(animator->speed, 2);
    const auto& controller = *animator->controller();
    EXPECT_EQ(controller.resourcePath(), "Anims/Frog");
    // Stops the test on a wrong count, because the lines below index states 0 to 3.
    ASSERT_EQ(controller.states().size(), 4U);
    EXPECT_EQ(controller.defaultState(), 1);
    EXPECT_EQ(controller.FindState("Fall"), 3);
    // Names match by exact case, and -1 stands for not found.
    EXPECT_EQ(controller.FindState("fall"), -1);
    const auto& idle = controller.state(1);
    ASSERT_TRUE(idle.clip);
    // The clip gives no length, so it comes from the frames: 3 / 12 = 0.25 s, which leaves the
    // last frame its full 1/12 s.
    EXPECT_FLOAT_EQ(idle.length(), 0.25F) << "three frames at 12 per second";
    EXPECT_TRUE(idle.loop());
    // Compares pointers: both states refer to the one Blink clip, so Rest's own speed has to be
    // kept in the state and not in the clip.
    EXPECT_EQ(controller.state(2).clip, idle.clip) << "a named clip is shared";
    EXPECT_EQ(controller.state(2).speed, 0.5F);
    EXPECT_EQ(controller.state(0).transitions.at(0).to, 1);
    EXPECT_EQ(controller.state(0).transitions.at(0).exitTime, 0.9F);
    EXPECT_FALSE(controller.state(3).clip);
    EXPECT_EQ(controller.state(3).length(), 1) << "a state without a clip lasts 1 s";
    Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// One bad controller and the text its error must contain. The place "parse error" is a marker:
// text that is not valid JSON has no place inside it to name, so the test treats that case apart.
struct BadCase {
    const char* json;
    const char* place;  // after the file name
};

// A place reads from the outside in, joined by " > ": a list with its zero-based index, the
// entry's name in quotes if it has one, then the member at fault.
TEST_F(ControllerContent, MistakesAreReportedWithTheFileAndThePlace) {
    // Where two entries clash, the later one is blamed: the second "S" is states[1], and a key at
    // 0.2 after one at 0.5 is keys[1]. A clip from "clips" is reported under its own name, one
    // written inside a state under that state. Some texts stop early, like the one for
    // "threshold", which fixes the place but not the wording after it.
    const BadCase cases[] = {
        {R"({"states": [{"name": "Jump", "transitions": [{"to": "Idel"}]}]})",
         R"(states[0] "Jump" > transitions[0]: unknown state "Idel")"},
        {R"({"defaultState": "Nope", "states": [{"name": "S"}]})",
         R"("defaultState": unknown state "Nope")"},
        {R"({"states": [{"name": "S", "behaviours": [{"type": "Ghost"}]}]})",
         R"(states[0] "S" > behaviours[0] "Ghost": unknown behaviour "Ghost")"},
        {R"({"states": [{"name": "S", "behaviours": [{"type": "Noter", "tga": "x"}]}]})",
         R"(states[0] "S" > behaviours[0] "Noter": unknown field "tga" of Noter)"},
        {R"({"states": [{"name": "S", "behaviours": [{"type": "Noter", "threshold": "high"}]}]})",
         R"(states[0] "S" > behaviours[0] "Noter" > "threshold": )"},
        {R"({"states": [{"name": "S", "behaviours": [{"type": "Noter", "picture": "Sprites/Z"}]}]})",
         R"(states[0] "S" > behaviours[0] "Noter" > "picture": no resource "Sprites/Z")"},
        {R"({"states": [{"name": "S", "behaviours": [{"tag": "x"}]}]})",
         R"(states[0] "S" > behaviours[0]: a behaviour needs "type")"},
        {R"({"states": [{"name": "S", "clip": {"tracks": [{"property": "sprite", "frameRate": 10,
             "frames": ["Sprites/A", "Sprites/Z"]}]}}]})",
         R"(states[0] "S" > clip > tracks[0] > frames[1]: unknown sprite "Sprites/Z")"},
        {R"({"clips": {"Run": {"length": 1, "tracks": [{"property": "sprite", "keys": [
             {"time": 0, "sprite": "Spirtes/A"}]}]}}, "states": [{"name": "S", "clip": "Run"}]})",
         R"(clips "Run" > tracks[0] > keys[0] > "sprite": unknown sprite "Spirtes/A")"},
        {R"({"states": [{"name": "S", "clip": "Run"}]})",
         R"(states[0] "S" > "clip": unknown clip "Run")"},
        {R"({"states": [{"name": "S", "clpi": {}}]})", R"(states[0] "S": unknown member "clpi")"},
        {R"({"states": [{"name": "S"}, {"name": "S"}]})",
         R"(states[1] "S": a second state named "S")"},
        {R"({"states": []})", R"("states" must be a non-empty array of states)"},
        {R"({"states": [{"clip": {}}]})", R"(states[0]: a state needs "name")"},
        {R"({"states": [{"name": "S", "clip": {"tracks": [{"property": "position", "keys": [
             {"time": 0.5, "value": [0, 0]}, {"time": 0.2, "value": [1, 0]}]}]}}]})",
         R"(states[0] "S" > clip > tracks[0] > keys[1]: keys must be in order of time, from 0)"},
        {R"({"states": [{"name": "S", "clip": {"tracks": [{"property": "colour", "keys": []}]}}]})",
         R"(states[0] "S" > clip > tracks[0]: "property" must be one of)"},
        {R"({"states": [{"name": "S", "clip": {"tracks": [{"property": "scale", "keys": [
             {"time": 0, "value": 1}]}]}}]})",
         R"(states[0] "S" > clip: the clip's keys span no time; give "length")"},
        {R"({"states": [{"name": "S", "clip": {"tracks": [{"property": "sprite",
             "frames": ["Sprites/A"]}]}}]})",
         R"(states[0] "S" > clip > tracks[0]: "frames" needs a "frameRate" above 0)"},
        {R"({"states": [{"name": "S", "clip": {"length": 1, "tracks": [{"property": "rotation",
             "keys": [{"time": 0, "value": [1, 2]}]}]}}]})",
         R"(states[0] "S" > clip > tracks[0] > keys[0] > "value": expected degrees)"},
        {R"({"states": [{"name": "S", "clip": {"length": 1, "tracks": [{"property": "position",
             "keys": [{"time": 0, "value": "up"}]}]}}]})",
         R"(states[0] "S" > clip > tracks[0] > keys[0] > "value": expected [x, y, z])"},
        {R"({"states": [{"name": "S", "speed": -1}]})",
         R"(states[0] "S" > "speed": must not be below 0)"},
        {R"({"states": [{"name": "S", "transitions": [{"to": "S", "exitTime": "end"}]}]})",
         R"(states[0] "S" > transitions[0] > "exitTime": expected a number)"},
        {R"({"states": [{"name": "S"}]], })", "parse error"},
    };
    // Each case gets a file of its own, Anims/Bad0, Anims/Bad1 and so on, so a result remembered
    // for one path cannot answer for another.
    int n = 0;
    for (const auto& c : cases) {
        std::string path = "Anims/Bad" + std::to_string(n++);
        std::string error = LoadError(c.json, path);
        // File and place are matched as one string, so the place has to follow the file name
        // directly. For the marker case only the file part is asked for here.
        EXPECT_THAT(error, HasSubstr("Resources/" + path + ".controller.json: " +
                                     (std::string(c.place) == "parse error" ? "" : c.place)))
            << c.json;
        // Matched separately, so other text may stand between the file name and these words.
        if (std::string(c.place) == "parse error") {
            EXPECT_THAT(error, HasSubstr("parse error")) << c.json;
        }
    }
}

// Errors nest: the outer text names the component that holds the reference, and the controller's
// own file and place follow it. A controller that does not exist has no file to name, so its
// resource path is given instead.
TEST_F(ControllerContent, ContentNamingABrokenOrMissingControllerDoesNotLoad) {
    Asset("Resources/Anims/Broken.controller.json",
          R"({"states": [{"name": "Jump", "transitions": [{"to": "Idel"}]}]})");
    const std::pair<const char*, const char*> cases[] = {
        {"Anims/Broken",
         R"("controller": Resources/Anims/Broken.controller.json: states[0] "Jump" > transitions[0]: unknown state "Idel")"},
        {"Anims/None", R"("controller": no resource "Anims/None")"},
    };
    for (const auto& [path, what] : cases) {
        // New in each round, and still empty if CompileContent() succeeds, which then fails both
        // matches.
        std::string error;
        try {
            // The path is spliced between two raw strings, giving "controller": "Anims/Broken" in
            // the first round. The JSON is passed in directly, so no T.json is written; its name
            // turns up in the error text.
            engine().CompileContent(
                engine::Json::parse(std::string(R"({"name": "Frog", "components": [
                    {"type": "Animator", "controller": ")") +
                                    path + R"("}]})"),
                false, "Resources/T.json");
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        EXPECT_THAT(error, HasSubstr(R"(Resources/T.json: root > components[0] "Animator" > )"));
        EXPECT_THAT(error, HasSubstr(what));
    }
}

}  // namespace
}  // namespace anim_test
