#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/fields_fwd.h"
#include "engine/core/math.h"

namespace solver {

// One drag: pressed on a frog, moved to a target, held, released, then a pause for the hop
// to end. Times in seconds.
struct Move {
    engine::Vec2 from;
    engine::Vec2 to;
};

struct MoveTiming {
    double press = 0.1;   // down to the move
    double hold = 1.65;   // the frog hops after the pointer this long
    double settle = 0.8;  // after the release: the last hop and a step aside end
};

// The input script steps of the moves, in the format of the shipped solutions.
std::vector<engine::Json> Steps(const std::vector<Move>& moves, const MoveTiming& timing);
// The same as a file's text, one step a line.
std::string ScriptText(const std::vector<Move>& moves, const MoveTiming& timing);
// How many drags an input script holds (its "down" steps).
int CountDrags(const std::string& script);

}  // namespace solver
