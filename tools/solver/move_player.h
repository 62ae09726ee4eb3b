#pragma once

#include <optional>
#include <vector>

#include "engine/core/fields_fwd.h"
#include "game_process.h"
#include "moves.h"

namespace solver {

// Plays `moves` one after another in the running level, each as a drag that is let go as soon
// as its frogs have stopped hopping and that ends as soon as everything rests, or when the
// hold and settle of `timing` are over if that comes first; a won or lost level ends at once.
// Then asks `then` for the next step. The ending is decided frame by frame, so a copy of the
// game that plays the same moves from the same state ends each of them in the same frame.
std::optional<engine::Json> PlayMoves(Driver& driver, std::vector<Move> moves,
                                      const MoveTiming& timing, Driver::Ready then);

}  // namespace solver
