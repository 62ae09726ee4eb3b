/*
 * Estimates how much play is left by laying a grid over the field and counting steps to the pond.
 * The constructor records once which cells fences block, which doors touch them and where the
 * water is. Of then reads the frogs and doors as they stand, has Steps flood the grid for the
 * doors closed to each frog, and adds up drags and distance, with Aim giving a first target for
 * frogs that must go round something. Door bits follow the order in which the world lists the
 * doors, so that order must stay the same between construction and later calls.
 */
#include "pond_map.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "gameplay/door.h"
#include "gameplay/filling_stone.h"
#include "gameplay/floor_button.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "gameplay/mass_obj.h"
#include "gameplay/water_pool.h"

namespace solver {

namespace {

// World units between neighbouring cells; a smaller step makes the grid grow with its square.
constexpr float kStep = 0.25F;
constexpr float kHalfWidth = FocusMgr::kFieldHalfWidth;
constexpr float kHalfHeight = 4.5F;
// A frog cut off from the pond is counted this much farther than it is.
constexpr float kCutOff = 20;
// Used when the level has no frog with a collider to measure.
constexpr float kFrogRadius = 0.3F;
// Marks a cell the flood never reached. Test for it before doing sums with a step count, as adding
// to it would overflow.
constexpr int kFar = std::numeric_limits<int>::max();

// The frogs' own collider, as large as it stands in the level.
float FrogRadius() {
    // The first frog with a collider stands for all of them.
    if (const auto* game = engine::FindObjectOfType<GameMgr>()) {
        for (const auto& frog : game->FrogList()) {
            if (frog && frog->Collider()) {
                engine::Vec3 scale = frog->transform().lossyScale();
                return frog->Collider()->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
            }
        }
    }
    return kFrogRadius;
}

// Projects p onto the line and clamps to the ends. For p (3, 1) and the segment (0, 0) to (2, 0),
// t is 6 / 4, clamped to 1, so the distance is taken to (2, 0), about 1.41. A segment without
// length is treated as the point a.
float SegmentDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    engine::Vec2 ab = b - a;
    float length = ab.x * ab.x + ab.y * ab.y;
    float t = length > 0
                  ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0F, 1.0F)
                  : 0.0F;
    return engine::Vec2::Distance(p, a + ab * t);
}

// Whether a circle of `radius` at `p` touches the collider's shape, wherever the collider is
// switched on or not.
bool Touches(const engine::Collider2D& collider, engine::Vec2 p, float radius) {
    engine::Collider2D::Shape shape = collider.LocalShape();
    const engine::Transform& t = collider.transform();
    auto world = [&t](engine::Vec2 local) { return t.TransformPoint({local.x, local.y, 0}).xy(); };
    if (shape.circle) {
        engine::Vec3 scale = t.lossyScale();
        // A circle stays a circle here: the larger of the two axis scales sets its radius.
        float r = shape.radius * std::max(std::abs(scale.x), std::abs(scale.y));
        return engine::Vec2::Distance(p, world(shape.center)) <= r + radius;
    }
    std::vector<engine::Vec2> corners;
    for (engine::Vec2 local : shape.points) {
        corners.push_back(world(local));
    }
    // Near an edge counts at once; otherwise p is inside if it lies on the same side of every
    // edge. That holds for convex shapes, in either winding. A shape without corners touches
    // nothing.
    bool inside = !corners.empty();
    float sign = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        engine::Vec2 a = corners[i];
        engine::Vec2 b = corners[(i + 1) % corners.size()];
        if (SegmentDistance(p, a, b) <= radius) {
            return true;
        }
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // Takes the first side that is not exactly on an edge's line as the one to compare with.
        if (sign == 0) {
            sign = cross;
        } else if (sign * cross < 0) {
            inside = false;
        }
    }
    return inside;
}

// Tells what blocks a cell for good. Triggers stop nobody, and pieces that move, open or give way
// must not be baked into the grid; doors have their own bits instead.
bool Fixed(const engine::Collider2D& c) {
    if (c.isTrigger()) {
        return false;
    }
    const engine::Rigidbody2D* body = c.attachedRigidbody();
    if (body && body->bodyType() == engine::RigidbodyType2D::Dynamic) {
        return false;  // pushed about: snails, stones, frogs
    }
    const engine::GameObject& o = c.gameObject();
    return !o.GetComponent<Door>() && !o.GetComponent<MassObj>() && !o.GetComponent<FillingStone>();
}

}  // namespace

PondMap::PondMap(engine::Engine& engine) {
    // One more than the number of steps, as both borders get a cell: 9 units of height at 0.25
    // make 36 steps and 37 rows.
    columns_ = static_cast<int>(std::lround(2 * kHalfWidth / kStep)) + 1;
    rows_ = static_cast<int>(std::lround(2 * kHalfHeight / kStep)) + 1;
    auto cells = static_cast<std::size_t>(columns_ * rows_);
    fixed_.assign(cells, false);
    doors_.assign(cells, 0);
    pond_.assign(cells, false);
    float radius = FrogRadius();
    radius_ = radius;
    engine::Vec2 sum;
    int count = 0;
    std::vector<engine::Collider2D*> doorShapes;
    for (Door* door : engine.world().FindObjectsOfType<Door>()) {
        // A door without a collider leaves a null here, so the index still matches its bit.
        doorShapes.push_back(door->gameObject().GetComponent<engine::Collider2D>());
    }
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            engine::Vec2 p{-kHalfWidth + static_cast<float>(column) * kStep,
                           -kHalfHeight + static_cast<float>(row) * kStep};
            auto cell = static_cast<std::size_t>(row * columns_ + column);
            for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(p, radius)) {
                fixed_[cell] = fixed_[cell] || Fixed(*c);
            }
            // One bit a door in 32 bits. Closed doors are also marked by shape and not by the
            // physics query, so the bits do not depend on how the doors stand now.
            for (std::size_t d = 0; d < doorShapes.size() && d < 32; ++d) {
                if (doorShapes[d] && Touches(*doorShapes[d], p, radius)) {
                    doors_[cell] |= 1U << d;
                }
            }
            pond_[cell] = WaterPool::At(p) != nullptr;
            if (pond_[cell]) {
                sum += p;
                ++count;
            }
        }
    }
    // The mean of the water cells, which for several pools may lie between them; the origin when
    // no cell is water.
    pondCentre_ = count > 0 ? sum / static_cast<float>(count) : engine::Vec2{};
}

// Rounds to the nearest cell: a y of 0.1 is 4.6 above the lower border, 18.4 steps, so row 18.
// Gives -1 outside the grid, which callers must test before indexing.
int PondMap::Cell(engine::Vec2 p) const {
    int column = static_cast<int>(std::lround((p.x + kHalfWidth) / kStep));
    int row = static_cast<int>(std::lround((p.y + kHalfHeight) / kStep));
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return -1;
    }
    return row * columns_ + column;
}

// Floods outward from all water cells at once, so each cell gets its distance to the nearest
// water, moving along rows and columns. Blocked cells keep kFar, apart from water cells, which
// start at 0 whatever covers them.
std::vector<int> PondMap::Steps(std::uint32_t closed) const {
    auto cells = static_cast<std::size_t>(columns_ * rows_);
    auto blocked = [&](std::size_t c) { return fixed_[c] || (doors_[c] & closed) != 0; };
    std::vector<int> steps(cells, kFar);
    std::deque<int> open;
    for (std::size_t c = 0; c < cells; ++c) {
        if (pond_[c]) {
            steps[c] = 0;
            open.push_back(static_cast<int>(c));
        }
    }
    while (!open.empty()) {
        int c = open.front();
        open.pop_front();
        int row = c / columns_;
        int column = c % columns_;
        const int next[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : next) {
            int r = row + d[1];
            int k = column + d[0];
            if (r < 0 || k < 0 || r >= rows_ || k >= columns_) {
                continue;
            }
            auto n = static_cast<std::size_t>(r * columns_ + k);
            // The queue hands out cells by rising distance, so the first value a cell gets is its
            // shortest and is not revisited.
            if (steps[n] == kFar && !blocked(n)) {
                steps[n] = steps[static_cast<std::size_t>(c)] + 1;
                open.push_back(static_cast<int>(n));
            }
        }
    }
    return steps;
}

// Takes the smallest count among the 5 by 5 cells around p, up to half a unit away on each axis.
// Stays kFar when p is off the grid or none of these cells was reached.
int PondMap::StepsFrom(const std::vector<int>& steps, engine::Vec2 p) const {
    // A frog pressed against a fence stands in a blocked cell: its nearest open one counts.
    int best = kFar;
    int at = Cell(p);
    for (int dr = -2; at >= 0 && dr <= 2; ++dr) {
        for (int dk = -2; dk <= 2; ++dk) {
            int r = at / columns_ + dr;
            int k = at % columns_ + dk;
            if (r >= 0 && k >= 0 && r < rows_ && k < columns_) {
                best = std::min(best, steps[static_cast<std::size_t>(r * columns_ + k)]);
            }
        }
    }
    return best;
}

bool PondMap::Straight(std::uint32_t closed, engine::Vec2 from, engine::Vec2 to) const {
    float length = engine::Vec2::Distance(from, to);
    // Samples lie at most half a cell apart: a length of 1 gives 8 + 1 = 9 intervals. The added
    // one also avoids dividing by zero when both points coincide.
    int samples = static_cast<int>(length / (kStep / 2)) + 1;
    for (int i = 0; i <= samples; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(samples);
        int c = Cell(from + (to - from) * t);
        // Points off the grid have no cell to ask and do not block the line.
        if (c < 0) {
            continue;
        }
        auto cell = static_cast<std::size_t>(c);
        // The frog's own cell may touch the fence it leans on.
        if (engine::Vec2::Distance(from, from + (to - from) * t) > 2 * kStep &&
            (fixed_[cell] || (doors_[cell] & closed) != 0)) {
            return false;
        }
    }
    return true;
}

engine::Vec2 PondMap::Centre(int cell) const {
    return {-kHalfWidth + static_cast<float>(cell % columns_) * kStep,
            -kHalfHeight + static_cast<float>(cell / columns_) * kStep};
}

// Follows falling step counts from the frog's best nearby cell and returns the last cell still in
// a straight line from the frog, the corner to drag it to first. If even the first step is out of
// line, the pond's centre comes back.
engine::Vec2 PondMap::Aim(const std::vector<int>& steps, std::uint32_t closed,
                          engine::Vec2 from) const {
    // Down the grid towards the pond from the frog's nearest open cell.
    int at = Cell(from);
    int best = -1;
    for (int dr = -2; at >= 0 && dr <= 2; ++dr) {
        for (int dk = -2; dk <= 2; ++dk) {
            int r = at / columns_ + dr;
            int k = at % columns_ + dk;
            int n = r * columns_ + k;
            if (r >= 0 && k >= 0 && r < rows_ && k < columns_ &&
                (best < 0 ||
                 steps[static_cast<std::size_t>(n)] < steps[static_cast<std::size_t>(best)])) {
                best = n;
            }
        }
    }
    engine::Vec2 aim = pondCentre_;
    for (int c = best; c >= 0 && steps[static_cast<std::size_t>(c)] > 0;) {
        int next = -1;
        const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : around) {
            int r = c / columns_ + d[1];
            int k = c % columns_ + d[0];
            int n = r * columns_ + k;
            // A reached cell above 0 has a neighbour one lower, the one it was flooded from. An
            // unreached start finds none and ends the walk.
            if (r >= 0 && k >= 0 && r < rows_ && k < columns_ &&
                steps[static_cast<std::size_t>(n)] == steps[static_cast<std::size_t>(c)] - 1) {
                next = n;
                break;
            }
        }
        c = next;
        if (c < 0 || !Straight(closed, from, Centre(c))) {
            break;
        }
        aim = Centre(c);
    }
    return aim;
}

PondMap::Estimate PondMap::Of(engine::Engine& engine) const {
    const auto* game = engine::FindObjectOfType<GameMgr>();
    std::vector<Door*> doors = engine.world().FindObjectsOfType<Door>();
    // The doors closed for `frog`: as they stand, but a door that this frog holds open by its
    // weight on a button closes behind it once it leaves.
    float radius = radius_;
    // Example: a button needs a mass of 2 and two frogs of mass 1 stand on it. Less this frog only
    // 1 is left, so a door that opens when pressed counts as closed for it. Doors without buttons
    // are taken as they stand.
    auto closedFor = [&doors, radius](const Frog* frog) {
        std::uint32_t closed = 0;
        for (std::size_t d = 0; d < doors.size() && d < 32; ++d) {
            const Door& door = *doors[d];
            bool open = door.IsOpened();
            if (frog && !door.buttons.empty()) {
                bool pressed = false;
                for (const auto& button : door.buttons) {
                    if (!button) {
                        continue;
                    }
                    std::int32_t mass = button->FrogsTotalMass();
                    const auto* trigger = button->gameObject().GetComponent<engine::Collider2D>();
                    if (trigger && frog->Collider() &&
                        Touches(*trigger, frog->transform().position().xy(), radius)) {
                        mass -= frog->Mass();
                    }
                    // One button with enough mass is enough to press.
                    pressed = pressed || mass >= button->maxMass;
                }
                // Covers both kinds of door: one with pressToOpen is open while pressed, one
                // without it while not pressed.
                open = pressed == door.pressToOpen;
            }
            closed |= open ? 0 : 1U << d;
        }
        return closed;
    };
    Estimate e;
    // Frogs facing the same closed doors share one flood, which is the costly part.
    std::map<std::uint32_t, std::vector<int>> byDoors;
    for (const auto& frog : game ? game->FrogList() : std::vector<engine::Ref<Frog>>{}) {
        if (!frog || !frog->gameObject().activeSelf()) {
            continue;
        }
        std::uint32_t closed = closedFor(frog.get());
        auto found = byDoors.find(closed);
        if (found == byDoors.end()) {
            found = byDoors.emplace(closed, Steps(closed)).first;
        }
        engine::Vec2 at = frog->transform().position().xy();
        int best = StepsFrom(found->second, at);
        bool cut = best == kFar;
        // Round a fence or through a door off the straight line takes a drag more.
        bool straight = !cut && Straight(closed, at, pondCentre_);
        // One frog in a straight line, one that must go round and one cut off give 1 + 2 + 2 = 5.
        e.moves += cut ? 2 : straight ? 1 : 2;
        // No aim for a frog that is cut off, since there is no path to follow.
        if (!cut && !straight) {
            e.aims.push_back(Aim(found->second, closed, at));
        }
        // Twelve steps make 3 units. A frog cut off has no step count, so it gets the straight
        // distance plus the penalty, which ranks it behind frogs with a short way.
        e.distance += cut ? kCutOff + engine::Vec2::Distance(at, pondCentre_)
                          : static_cast<float>(best) * kStep;
    }
    return e;
}

}  // namespace solver
