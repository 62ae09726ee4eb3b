/*
 * Checks floor buttons, the doors they work, fragile tiles and the stones that fill them. Each
 * test hands StartLevel a list of JSON pieces, then sets weights or stones down by position and
 * steps so that contacts are noticed. Results are read from the components, from effect objects
 * added as children and from the sounds played. The pieces are joined as text, so the commas
 * between them are part of each test.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <utility>

#include "engine/core/files.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/broken_floor.h"
#include "gameplay/door.h"
#include "gameplay/filling_stone.h"
#include "gameplay/floor_button.h"
#include "gameplay/frog.h"
#include "gameplay/mass_obj.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// A weight that the test moves by hand: a kinematic body with a small circle.
std::string Weight(const std::string& name, int mass, float x, float y) {
    // Gives one JSON object with no comma after it; callers add the separators. Being kinematic,
    // the body stays where the test puts it, even when two weights overlap.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "CircleCollider2D", "radius": 0.2},
        {"type": "MassObj", "mass": )" +
           std::to_string(mass) + "}]}";
}

class Floor : public GameplayFixture {
  protected:
    // Jumps to the place without passing the points between, then steps three times so that
    // contacts left and contacts made are both handled before the test looks.
    void Move(const std::string& name, float x, float y) {
        Find(name).transform().SetPosition({x, y, 0});
        Step(3);
    }
    // Counts direct children with exactly this name, so an effect that was started twice shows up
    // as 2.
    int Smokes(const std::string& parent, const char* effect) {
        int n = 0;
        for (engine::Transform* child : Find(parent).transform().children()) {
            n += child->gameObject().name() == effect ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Floor, AButtonAddsUpTheWeightsOnItAndSoundsOnceEachWay) {
    StartLevel(R"({"prefab": "Gameplay/FloorButton", "name": "B", "position": [0, 0],
              "fields": {"FloorButton": {"maxMass": 3}}},)" +
               Weight("Two", 2, -4, 0) + "," + Weight("One", 1, 4, 0));
    FloorButton& button = Get<FloorButton>("B");
    EXPECT_EQ(Find("B/Label").GetComponent<MassLabel>()->text(), "3");
    // The limit is 3: a mass of 2 is counted but does not press. Adding 1 makes 3, which does, so
    // reaching the limit is enough. Taking the 2 away leaves 1 and releases the button.
    Move("Two", 0, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.FrogsTotalMass(), 2);
    Move("One", 0.1F, 0);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(Find("B").GetComponent<engine::SpriteRenderer>()->sprite, button.downBtn);
    EXPECT_FLOAT_EQ(Find("B/Label").transform().localPosition().y, 0);
    EXPECT_THAT(vibrations_, testing::ElementsAre(50));
    Move("Two", -4, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FLOAT_EQ(Find("B/Label").transform().localPosition().y, 0.1F);
    // The button is already up, so this last weight leaving must not sound a second time.
    Move("One", 4, 0);
    Step(2);
    EXPECT_EQ(Played("FloorBtnDown"), 1);
    EXPECT_EQ(Played("FloorBtnUp"), 1);
}

TEST_F(Floor, AButtonsMarkShowsOverFencesAndUnderWhatStandsOnTheButton) {
    StartLevel(R"({"prefab": "Gameplay/FloorButton", "name": "B", "position": [0, 0], "scale": 2},
             {"prefab": "Gameplay/Door_Hor", "name": "Gate", "position": [0, 3],
              "fields": {"Door": {"buttons": ["B"]}}},
             {"prefab": "Gameplay/Frog1", "name": "Frog", "position": [-4, 0]},)" +
               Weight("Stone", 1, 4, 0));
    auto* mark = Find("B/LinkMark").GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(mark);
    auto* frog = Get<Frog>("Frog").SpRenderer();
    auto* fence = Find("Gate").GetComponent<engine::SpriteRenderer>();
    // Layer names carry no order of their own; their rank comes from the project's own settings
    // file.
    auto layers = engine::SortingLayers::Load(
        engine::FolderContent(),
        std::filesystem::path(PONDHOP_SOURCE_ASSETS) / "ProjectSettings" / "SortingLayers.json");
    auto drawnAt = [&layers](const engine::SpriteRenderer& r) {
        // Pairs compare the layer first and the order within it only when the layers are equal,
        // which is how one sprite is judged to be over another.
        return std::pair(layers.IndexOf(r.sortingLayerName), r.sortingOrder);
    };
    EXPECT_GT(drawnAt(*mark), drawnAt(*fence)) << "a fence beside the button leaves its mark";
    Find("Frog").transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_LT(drawnAt(*mark), drawnAt(*frog)) << "the frog on the button is drawn over its mark";
    Find("Frog").transform().SetPosition({-4, 0, 0});
    Step(3);
    // The mark's place is not changed for good: once the frog has left, it is over the fence
    // again.
    EXPECT_GT(drawnAt(*mark), drawnAt(*fence));
}

TEST_F(Floor, ADoorOpensWhileEitherButtonIsPressedAndSmokesOnlyAsItOpens) {
    StartLevel(R"({"prefab": "Gameplay/FloorButton", "name": "B1", "position": [-2, 0]},
             {"prefab": "Gameplay/FloorButton", "name": "B2", "position": [2, 0]},
             {"prefab": "Gameplay/Door_Ver", "name": "GateVer", "position": [0, 2],
              "fields": {"Door": {"buttons": ["B1", "B2"]}}},
             {"prefab": "Gameplay/Door_Hor", "name": "FenceHor", "position": [0, -3]},)" +
               Weight("W", 1, -6, 0));
    Door& door = Get<Door>("GateVer");
    EXPECT_FALSE(door.IsOpened());
    Move("W", 2, 0);
    EXPECT_TRUE(door.IsOpened());
    // The open door stays in the level; it lets things through because its collider is off.
    EXPECT_FALSE(Find("GateVer").GetComponent<engine::Collider2D>()->enabled());
    Step(10);
    EXPECT_EQ(Smokes("GateVer", "DoorSmoke"), 1);
    // Goes from one button straight to the other in one jump. The release of B2 and the press of
    // B1 fall together, and the door must end up open.
    Move("W", -2, 0);
    EXPECT_TRUE(door.IsOpened());
    Move("W", -6, 0);
    EXPECT_FALSE(door.IsOpened());
    EXPECT_TRUE(Find("GateVer").GetComponent<engine::Collider2D>()->enabled());
    EXPECT_FALSE(Get<Door>("FenceHor").IsOpened()) << "no buttons: stays closed";
}

TEST_F(Floor, ADoorThatClosesWhenPressedIsOpenAtTheStart) {
    StartLevel(R"({"prefab": "Gameplay/FloorButton", "name": "B1", "position": [-2, 0]},
             {"prefab": "Gameplay/Door_Hor", "name": "GateHor", "position": [0, 2],
              "fields": {"Door": {"pressToOpen": false, "buttons": ["B1"]}}},)" +
               Weight("W", 1, -6, 0));
    Door& door = Get<Door>("GateHor");
    // With pressToOpen false and nothing on the button, open is the resting state, and reaching it
    // at the start already makes the one puff of smoke.
    EXPECT_TRUE(door.IsOpened());
    ASSERT_EQ(Smokes("GateHor", "DoorSmoke"), 1);
    EXPECT_FLOAT_EQ(Find("GateHor/DoorSmoke").transform().localRotation(), 90);
    Move("W", -2, 0);
    EXPECT_FALSE(door.IsOpened());
    EXPECT_EQ(Find("GateHor").GetComponent<engine::SpriteRenderer>()->sortingOrder, 1);
}

struct BreakCase {
    std::vector<int> masses;
    bool breaks;
};

// Floor is already a test fixture, so the parameter comes in through the interface class and not
// through a second fixture base.
class Break : public Floor, public testing::WithParamInterface<BreakCase> {};

TEST_P(Break, OnlyOneHeavyEnoughObjectBreaksATile) {
    std::string pieces = R"({"prefab": "Gameplay/FragileTile", "name": "T", "position": [0, 0]})";
    int i = 0;
    for (int mass : GetParam().masses) {
        // Set 0.1 apart, so that with {3, 3} the weights lie at 0 and 0.1 and both are on the
        // tile.
        pieces += "," + Weight("W" + std::to_string(i), mass, 0.1F * static_cast<float>(i), 0);
        ++i;
    }
    StartLevel(pieces);
    Step(5);
    EXPECT_EQ(Get<BrokenFloor>("T").IsBroken(), GetParam().breaks);
    EXPECT_EQ(Smokes("T", "TrapSmoke"), GetParam().breaks ? 1 : 0);
    EXPECT_EQ(Played("FloorBreak"), GetParam().breaks ? 1 : 0);
}

// A mass of 4 holds and 5 breaks, which fixes the limit. The pair of 3s adds up to 6 and still
// holds, while a single 6 breaks the tile: masses are not summed here as they are on a button.
INSTANTIATE_TEST_SUITE_P(Masses, Break,
                         testing::Values(BreakCase{{4}, false}, BreakCase{{5}, true},
                                         BreakCase{{3, 3}, false}, BreakCase{{6}, true}));

TEST_F(Floor, StonesMendABrokenTileAndTwoMakeItPlainFloor) {
    StartLevel(R"({"prefab": "Gameplay/FragileTile", "name": "T", "position": [0, 0],
              "fields": {"BrokenFloor": {"isBroken": true}}},
             {"prefab": "Gameplay/FillingStone", "name": "S1", "position": [-3, 0]},
             {"prefab": "Gameplay/FillingStone", "name": "S2", "position": [-3, 2]},
             {"prefab": "Gameplay/FillingStone", "name": "S3", "position": [-3, -2]})");
    BrokenFloor& tile = Get<BrokenFloor>("T");
    Move("S1", 0.5F, 0);
    // Read before the longer wait, because the stone object is gone once it has sunk.
    EXPECT_TRUE(Get<FillingStone>("S1").Dropped());
    StepSeconds(0.6);
    EXPECT_EQ(world().Find("S1"), nullptr) << "sunk in and gone";
    // The first stone only mends: the tile is whole again but not yet filled, with a count of 1.
    // The second fills it.
    EXPECT_FALSE(tile.IsBroken());
    EXPECT_FALSE(tile.IsFilled());
    EXPECT_EQ(tile.FilledTimes(), 1);
    Move("S2", 0.5F, 0.2F);
    StepSeconds(0.6);
    EXPECT_TRUE(tile.IsFilled());
    // The filled tile has lost its collider, so the third stone finds nothing to drop into.
    EXPECT_EQ(Find("T").GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(Played("FloorFill"), 2);
    Move("S3", 0.2F, 0);
    EXPECT_FALSE(Get<FillingStone>("S3").Dropped()) << "a plain tile takes no stone";
}

}  // namespace
}  // namespace gameplay_test
