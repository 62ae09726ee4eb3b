/*
 * Checks how physics settings are read from JSON, how mistakes in them are reported, and how
 * content declares bodies and colliders. Some tests hand JSON text straight to
 * PhysicsSettings::Parse with the engine's layer table, which turns layer names into indices.
 * Others put a file in place and let the physics world, a settings load or a prefab read it.
 * Mistakes arrive as ContentError and are matched by a part of their text, so the tests pin what a
 * message names and not its full wording.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "engine/core/content_tree.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Json;
using engine::PhysicsSettings;
using testing::HasSubstr;

class SettingsFile : public PhysicsTest {
  protected:
    // Gives the error's text, or an empty string when the JSON is accepted. An empty string holds
    // none of the expected messages, so a mistake that slips through fails its case. Other
    // exception types are not caught here and fail the test themselves.
    std::string ParseError(const std::string& json) {
        try {
            PhysicsSettings::Parse(Json::parse(json), engine().layers());
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SettingsFile, IgnoredPairsAreSymmetricAndTheRestCollides) {
    auto s =
        PhysicsSettings::Parse(Json::parse(R"({"positionIterations": 5, "velocityIterations": 6,
                        "ignoreLayerCollisions": [["Frog", "RedFrog"], ["Water", "Water"]]})"),
                               engine().layers());
    EXPECT_EQ(s.positionIterations, 5);
    EXPECT_EQ(s.velocityIterations, 6);
    EXPECT_FALSE(s.matrix.Collides(kFrog, kRedFrog));
    // Only ["Frog", "RedFrog"] was listed, so this order has to come from the parser filling in
    // both halves of the matrix.
    EXPECT_FALSE(s.matrix.Collides(kRedFrog, kFrog));
    // A layer may be paired with itself. That turns off collisions within the layer and leaves its
    // other pairs alone, as the check of layer 0 against water shows.
    EXPECT_FALSE(s.matrix.Collides(kWater, kWater));
    EXPECT_TRUE(s.matrix.Collides(kFrog, kFrog));
    EXPECT_TRUE(s.matrix.Collides(0, kWater));
    // An index below zero is answered with "does not collide".
    EXPECT_FALSE(s.matrix.Collides(-1, 0));
}

TEST_F(SettingsFile, MistakesAreNamed) {
    struct Case {
        const char* json;
        const char* message;
    };
    // One mistake an entry: a name the table lacks, a pair with one member, layers given by
    // number, a string in place of the list, a count just below the allowed range, a member the
    // parser does not know, and a top level that is no object.
    const std::vector<Case> cases = {
        {R"({"ignoreLayerCollisions": [["Frog", "Toad"]]})", "unknown layer \"Toad\""},
        {R"({"ignoreLayerCollisions": [["Frog"]]})", "expected [layer, layer]"},
        {R"({"ignoreLayerCollisions": [[6, 7]]})", "by its name"},
        {R"({"ignoreLayerCollisions": "Frog"})", "list of [layer, layer] pairs"},
        {R"({"positionIterations": 0})", "from 1 to 100"},
        {R"({"gravity": [0, -9.8]})", "unknown member \"gravity\""},
        {R"([1, 2])", "expected an object"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(ParseError(c.json), HasSubstr(c.message)) << c.json;
    }
}

TEST_F(SettingsFile, ABadFileStopsInstallButNotTheGame) {
    Settings(R"({"ignoreLayerCollisions": [["Frog", "Toad"]]})");
    try {
        engine::PhysicsWorld::Install(engine());
        // Reached only when Install throws nothing; without it the test would pass in silence.
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        // Parse alone gives the same message without the file's name; reading from a file puts
        // that name in front.
        EXPECT_THAT(e.what(), HasSubstr("Physics2D.json: unknown layer \"Toad\""));
    }
    // A collider that starts the world itself logs the mistake and goes on with defaults.
    auto& frog = Make("Frog", {0, 0});
    Circle(frog, 0.5F);
    EXPECT_TRUE(log().Contains("physics runs with the default settings"));
    // Under the defaults this pair collides, while the game's own file turns it off, as the next
    // test shows.
    EXPECT_TRUE(physics().GetLayerCollision(kFrog, kRedFrog));
}

// Reads the project's real settings from the source tree, so an edit to those files can fail this
// test.
TEST_F(SettingsFile, TheGamesOwnSettingsLoad) {
    auto file = std::filesystem::path(PONDHOP_SOURCE_ASSETS) / "ProjectSettings";
    engine::LayerTable layers;
    auto text = engine::Json::parse(std::ifstream(file / "Layers.json"));
    // A layer's place in the array is its number, so the order of Layers.json matters as much as
    // the names.
    for (std::size_t i = 0; i < text.at("layers").size(); ++i) {
        layers.Set(static_cast<int>(i), text["layers"][i].get<std::string>());
    }
    auto s = PhysicsSettings::Load(file / "Physics2D.json", layers);
    // Find's result is dereferenced unchecked, so the names used here have to be present in
    // Layers.json.
    EXPECT_FALSE(s.matrix.Collides(*layers.Find("Frog"), *layers.Find("RedFrog")));
    EXPECT_TRUE(s.matrix.Collides(*layers.Find("Frog"), *layers.Find("Default")));
}

class Content : public PhysicsTest {};

TEST_F(Content, PrefabsDeclareBodiesAndColliders) {
    Asset("Resources/Pieces/Snail.json", R"({
        "name": "Snail", "layer": "Frog", "position": [1, 2],
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "linearDamping": 2,
             "angularDamping": 1, "freezeRotation": true, "velocity": [0.5, 0],
             "useAutoMass": false, "angularVelocity": 0},
            {"type": "CircleCollider2D", "radius": 0.4, "offset": [0, 0.1], "isTrigger": true,
             "density": 2},
            {"type": "BoxCollider2D", "size": [1, 0.5], "enabled": false},
            {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}
        ]})");
    // The object stands at the prefab's (1, 2), which the point query below counts on. The point
    // (1.1, 2.3) is about 0.22 from the circle's centre at (1, 2.1), within its radius of 0.4, and
    // lies at (0.1, 0.3) in the triangle's own coordinates, also inside.
    auto& snail = engine().resources().Get<engine::Prefab>("Pieces/Snail")->Instantiate(world());
    auto* rb = snail.GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_FLOAT_EQ(rb->linearDamping(), 2);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.5F);
    auto* circle = snail.GetComponent<engine::CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius(), 0.4F);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_FALSE(snail.GetComponent<engine::BoxCollider2D>()->simulated());
    EXPECT_TRUE(snail.GetComponent<engine::PolygonCollider2D>()->simulated());
    // The circle and the triangle; the box is off.
    EXPECT_EQ(physics().OverlapPointAll({1.1F, 2.3F}).size(), 2U);
    // Fifty frames make one second, so 0.5 units a second takes x from 1 to 1.5. The damping of 2
    // does not slow a kinematic body.
    Step(50);
    EXPECT_NEAR(At(snail).x, 1.5F, 1e-4);
}

TEST_F(Content, AnUnknownBodyTypeIsNamed) {
    try {
        // The body type is checked while the content is compiled, so no object has to be made to
        // find the mistake.
        engine().CompileContent(
            Json::parse(R"({"components": [{"type": "Rigidbody2D", "bodyType": "Floaty"}]})"),
            false, "Resources/T.json");
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("expected one of Dynamic, Kinematic, Static"));
    }
}

}  // namespace
}  // namespace physics_test
