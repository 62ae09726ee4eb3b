/*
 * Reads the live level for the search. Each call looks up the level controller and the pieces
 * afresh and keeps nothing of them, so an answer holds for the frame it was asked in. Frogs and
 * Targets give the two ends of the drags to try, Key names the state reached, Hopping and Resting
 * tell when a drag may be let go and when it is over, and Result judges the level. An inactive
 * frog counts as being in the pond, and the animator's state name tells what an active one is
 * doing.
 */
#include "level_view.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/rigidbody2d.h"
#include "gameplay/broken_floor.h"
#include "gameplay/door.h"
#include "gameplay/filling_stone.h"
#include "gameplay/floor_button.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/frog_states.h"
#include "gameplay/game_mgr.h"
#include "gameplay/snail.h"
#include "gameplay/stump.h"
#include "gameplay/water_pool.h"

namespace solver {

namespace {

// The coarse grid, within the field the light circle shows over.
constexpr float kGridX = 7.5F;
constexpr float kGridY = 2.5F;
// How far beside a door or a stone a frog is sent to push or pass it.
constexpr float kBeside = 1.0F;

// Empty for a frog without an animator, which then matches none of the state names compared below.
std::string StateOf(const Frog& frog) {
    const engine::Animator* animator = frog.FrogAnimator();
    return animator ? std::string(animator->currentStateName()) : std::string();
}

// Divides and rounds each axis: with a tolerance of 0.5, (1.3, -0.8) becomes 2.6 and -1.6 and so
// "3,-2". The tolerance must be above 0. Two points closer than it can still fall to different
// cells when a rounding border lies between them.
void AddCell(std::string& key, engine::Vec2 p, float tolerance) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d,%d", static_cast<int>(std::lround(p.x / tolerance)),
                  static_cast<int>(std::lround(p.y / tolerance)));
    key += buffer;
}

// The level's controller, without making one when the level is gone.
const GameMgr* Game() {
    return engine::FindObjectOfType<GameMgr>();
}

const std::vector<engine::Ref<Frog>>& FrogsOf(const GameMgr* game) {
    // Static, because the reference handed out has to outlive the call.
    static const std::vector<engine::Ref<Frog>> kNone;
    return game ? game->FrogList() : kNone;
}

// Slower than this, a pushed snail or stone counts as standing.
constexpr float kStillSpeed = 0.05F;

// An idle frog has rested and made its check for frogs it overlaps.
bool Rested(const Frog& frog) {
    const engine::Animator* animator = frog.FrogAnimator();
    const IdleState* idle = animator ? animator->GetBehaviour<IdleState>() : nullptr;
    // Without an idle behaviour there is no rest to wait for, so the frog counts as rested.
    return !idle || animator->normalizedTime() > idle->time + idle->timeOffset;
}

bool Moving(const engine::Component& piece) {
    const auto* body = piece.gameObject().GetComponent<engine::Rigidbody2D>();
    return body && body->velocity().Length() > kStillSpeed;
}

// Keeps targets a little inside the field's edge, half a unit at the sides and 0.3 at top and
// bottom.
bool InField(engine::Vec2 p) {
    return std::abs(p.x) <= FocusMgr::kFieldHalfWidth - 0.5F &&
           std::abs(p.y) <= FocusMgr::kFieldHalfHeight - 0.3F;
}

}  // namespace

std::vector<FrogSpot> LevelView::Frogs() const {
    std::vector<FrogSpot> spots;
    for (const auto& frog : FrogsOf(Game())) {
        FrogSpot spot;
        // An empty reference still yields an entry, a default one, so that indices match the
        // controller's list.
        if (frog) {
            spot.at = frog->transform().position().xy();
            spot.inPond = !frog->gameObject().activeSelf();
            spot.onStump = StateOf(*frog) == "Lie";
        }
        spots.push_back(spot);
    }
    return spots;
}

// The pieces' points come first and the grid last; points that coincide are kept twice. The field
// test at the end goes over all of them, since a point beside a door near the edge may lie
// outside.
std::vector<engine::Vec2> LevelView::Targets(float grid) const {
    std::vector<engine::Vec2> targets;
    engine::World& world = engine_.world();
    for (WaterPool* pool : world.FindObjectsOfType<WaterPool>()) {
        targets.push_back(pool->transform().position().xy());
    }
    for (Stump* stump : world.FindObjectsOfType<Stump>()) {
        targets.push_back(stump->transform().position().xy());
    }
    for (FloorButton* button : world.FindObjectsOfType<FloorButton>()) {
        targets.push_back(button->transform().position().xy());
    }
    for (BrokenFloor* tile : world.FindObjectsOfType<BrokenFloor>()) {
        targets.push_back(tile->transform().position().xy());
    }
    // Four points one unit away: a door at (2, 1) gives (3, 1), (1, 1), (2, 2) and (2, 0).
    auto beside = [&targets](engine::Vec2 p) {
        for (engine::Vec2 d : {engine::Vec2{kBeside, 0}, engine::Vec2{-kBeside, 0},
                               engine::Vec2{0, kBeside}, engine::Vec2{0, -kBeside}}) {
            targets.push_back(p + d);
        }
    };
    for (Door* door : world.FindObjectsOfType<Door>()) {
        beside(door->transform().position().xy());
    }
    for (FillingStone* stone : world.FindObjectsOfType<FillingStone>()) {
        beside(stone->transform().position().xy());
    }
    // The small slack lets the last column and row in when the summed floats overshoot a little.
    // The test for a grid above 0 also keeps the loop from standing still. A grid of 2.5 gives 7
    // columns by 3 rows, 21 points.
    for (float x = -kGridX; grid > 0 && x <= kGridX + 1e-3F; x += grid) {
        for (float y = -kGridY; y <= kGridY + 1e-3F; y += grid) {
            targets.push_back({x, y});
        }
    }
    std::erase_if(targets, [](engine::Vec2 p) { return !InField(p); });
    return targets;
}

// Frogs in list order, then doors, tiles, and stones with snails, parted by bars. A frog in the
// pond, one on the first stump, an open door, a whole tile and a stone in cell 2,0 read
// "W;S0;|o|t|2,0;". Pieces carry no names, so keys compare well only while the world lists them in
// the same order.
std::string LevelView::Key(float tolerance) const {
    std::string key;
    engine::World& world = engine_.world();
    std::vector<Stump*> stumps = world.FindObjectsOfType<Stump>();
    for (const auto& frog : FrogsOf(Game())) {
        if (!frog || !frog->gameObject().activeSelf()) {
            key += "W";
        } else if (frog->stump && StateOf(*frog) == "Lie") {
            for (std::size_t i = 0; i < stumps.size(); ++i) {
                if (stumps[i] == frog->stump.get()) {
                    key += "S" + std::to_string(i);
                }
            }
        } else {
            AddCell(key, frog->transform().position().xy(), tolerance);
        }
        key += ";";
    }
    key += "|";
    for (Door* door : world.FindObjectsOfType<Door>()) {
        key += door->IsOpened() ? "o" : "c";
    }
    key += "|";
    for (BrokenFloor* tile : world.FindObjectsOfType<BrokenFloor>()) {
        // Filled is asked first, so a tile that is both broken and filled reads as filled.
        key += tile->IsFilled() ? "f" : tile->IsBroken() ? "b" : "t";
    }
    key += "|";
    for (FillingStone* stone : world.FindObjectsOfType<FillingStone>()) {
        AddCell(key, stone->transform().position().xy(), tolerance);
        key += ";";
    }
    for (Snail* snail : world.FindObjectsOfType<Snail>()) {
        AddCell(key, snail->transform().position().xy(), tolerance);
        key += ";";
    }
    return key;
}

engine::Vec2 LevelView::Pond() const {
    // The first pool found stands for the pond.
    for (WaterPool* pool : engine_.world().FindObjectsOfType<WaterPool>()) {
        return pool->transform().position().xy();
    }
    return {};
}

bool LevelView::Hopping(engine::Vec2 pointer) const {
    bool overWater = WaterPool::At(pointer) != nullptr;
    for (const auto& frog : FrogsOf(Game())) {
        if (!frog || !frog->gameObject().activeSelf()) {
            continue;
        }
        std::string state = StateOf(*frog);
        engine::Vec2 at = frog->transform().position().xy();
        float distance = engine::Vec2::Distance(at, pointer);
        // Asked before the selection, since a frog in the air counts whether or not the drag holds
        // it.
        if (state == "Jump" || state == "Adjust") {
            return true;
        }
        if (!frog->isSelected) {
            continue;
        }
        // A frog lying on a stump has its own distance to leave at, so the jump distance below is
        // not used for it.
        if (state == "Lie" && distance > LayState::kLeaveDistance) {
            return true;
        }
        if (state != "Lie" && state != "Fall" &&
            (distance > IdleState::kJumpDistance || (overWater && !WaterPool::At(at)) ||
             !Rested(*frog))) {
            return true;
        }
    }
    return false;
}

// A frog in "Fall" does not hold this up; Result reports that case as lost.
bool LevelView::Resting() const {
    for (const auto& frog : FrogsOf(Game())) {
        if (!frog || !frog->gameObject().activeSelf()) {
            continue;
        }
        std::string state = StateOf(*frog);
        if (state == "Jump" || state == "Adjust" ||
            (state != "Lie" && state != "Fall" && !Rested(*frog))) {
            return false;
        }
    }
    engine::World& world = engine_.world();
    for (Snail* snail : world.FindObjectsOfType<Snail>()) {
        if (Moving(*snail)) {
            return false;
        }
    }
    for (FillingStone* stone : world.FindObjectsOfType<FillingStone>()) {
        if (stone->Dropped() || Moving(*stone)) {
            return false;
        }
    }
    return true;
}

Outcome LevelView::Result() const {
    const GameMgr* found = Game();
    // With the controller gone there is no level left to win, so this counts as a loss.
    if (!found) {
        return Outcome::Fell;
    }
    const GameMgr& game = *found;
    for (const auto& frog : game.FrogList()) {
        // Looked at before the count of frogs in the water, so a falling frog loses even if that
        // count is reached.
        if (frog && frog->gameObject().activeSelf() && StateOf(*frog) == "Fall") {
            return Outcome::Fell;
        }
    }
    const auto frogs = static_cast<std::int32_t>(game.FrogList().size());
    // Without the first test an empty frog list would win at once, as 0 >= 0.
    return frogs > 0 && game.FrogAmoutInWater() >= frogs ? Outcome::Won : Outcome::Going;
}

}  // namespace solver
