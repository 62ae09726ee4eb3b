#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/fields_fwd.h"
#include "moves.h"

namespace solver {

// How a search branches from a state. Snapshot: one process reaches the state and forks a copy
// of itself (bodies, frog states, doors, tiles, timers and all) for each move tried from it.
// Replay: every move tried is played from the level's start along the state's whole path.
enum class Branching { Snapshot, Replay };

struct Game {
    std::filesystem::path assets;
    std::int32_t level = 1;
    std::string scene;
    double fps = 30;
    std::uint64_t seed = 1;
};

struct Bounds {
    double seconds = 60;
    std::size_t states = 100000;
    std::size_t megabytes = 2048;
    int maxMoves = 12;
};

struct SearchSettings {
    Game game;
    Bounds bounds;
    MoveTiming timing;
    Branching branching = Branching::Snapshot;
    float tolerance = 0.5F;  // frogs closer than this count as in the same place
    float grid = 5;          // spacing of a grid of targets besides the level's pieces (0: none)
    int candidates = 8;      // winning move lists to hand back for checking
    int jobs = 1;            // moves played at once
    // Each move is played this many times from a state, with other random draws; it counts
    // as a win only when every play wins and is dropped when any falls.
    int trials = 1;
    // A move is let go once its frogs stop hopping and ends once everything rests (the
    // timing's hold and settle are then only upper bounds); written solutions keep the
    // timing's full hold and settle.
    bool adaptive = true;
    // Best first by moves made plus this many times the moves still needed: above 1 the
    // search goes deeper sooner and may miss a shorter win.
    double weight = 2;
    // What is left is estimated round fences and closed doors (else: the frogs out of the
    // pond and their straight distance to it).
    bool guided = true;
    // A win is kept only when its written solution also wins for seeds 1..firmSeeds.
    int firmSeeds = 100;
    bool trace = false;  // each state expanded, on stderr
};

struct SearchResult {
    std::vector<std::vector<Move>> wins;  // fewest moves first
    std::size_t visited = 0;              // states expanded
    std::size_t seen = 0;                 // distinct states met
    std::size_t movesPlayed = 0;
    std::size_t framesPlayed = 0;  // frames the plays of moves simulated
    std::size_t unfirm = 0;        // wins dropped because another seed lost them
    double seconds = 0;
    std::string bound;  // the bound that stopped the search, empty when it ran out of states
    bool started = false;
};

// Searches the level for the shortest move lists that win it, with one seed.
SearchResult Search(const SearchSettings& settings);

struct Check {
    int runs = 0;
    int wins = 0;
    int wideRuns = 0;  // with the hop's random offset half as large again
    int wideWins = 0;
    std::vector<std::string> lost;  // "fps/seed" of the lost plain runs
};

// Plays `steps` from the level's start for seeds 1..seeds at each frame rate, once as the game
// plays and once with the hop's offset enlarged by half.
Check Verify(const Game& game, const std::vector<engine::Json>& steps, int seeds,
             const std::vector<double>& rates, int jobs);

// The largest memory one process of the searches and checks so far took, in kilobytes.
long PeakKilobytes();

}  // namespace solver
