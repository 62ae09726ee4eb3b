// Finds short solutions of each level from the level alone: plays the level with the game's own
// code, headless and undrawn, searching drags from its frogs to points the level offers, fewer
// moves first as far as its estimate of what is left allows, then checks the shortest finds
// over many seeds at 30 and 60 frames a second and with the hop's random offset enlarged by
// half. See docs/levels.md.
//
//   solver                      every level, the table on stdout
//   solver 1 12 --write         levels 1 and 12; a find that beats the shipped solution
//                               replaces it in Solutions/
//   solver 3 --out DIR          the finds as DIR/LevelN.jsonl
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/files.h"
#include "solver.h"

namespace {

namespace fs = std::filesystem;
using solver::Move;

// "ID" to "SceneName" of the level table.
std::map<int, std::string> ReadLevels(const fs::path& assets) {
    // A line starting with "[" opens a record and stores the one before it, so the order of the
    // two keys within a record does not matter. A repeated id keeps its last scene. If the table
    // can't be opened, the map comes back empty.
    std::map<int, std::string> levels;
    std::ifstream in(assets / "Datas" / "LevelConfig.txt");
    std::string line;
    // Ids start at 1; 0 is a record without a readable one. (An optional here trips GCC's
    // maybe-uninitialized at -O3.)
    int id = 0;
    std::string scene;
    // Stores the record if both of its keys were read, and resets them either way so that nothing
    // carries over into the next record.
    auto flush = [&] {
        if (id > 0 && !scene.empty()) {
            levels[id] = scene;
        }
        id = 0;
        scene.clear();
    };
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a Windows line ending, which would otherwise
        // become part of the scene name and of the file names built from it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("[")) {
            flush();
        } else if (line.starts_with("ID=")) {
            // stoi throws when no number leads the text or when it is too large; the id of 0 then
            // makes flush drop the record.
            try {
                id = std::stoi(line.substr(3));
            } catch (const std::exception&) {
                id = 0;
            }
        } else if (line.starts_with("SceneName=")) {
            scene = line.substr(10);
        }
    }
    // No "[" follows the last record, so it is stored here.
    flush();
    return levels;
}

// Parsing without exceptions turns a blank or malformed line into a discarded value, which is no
// object, so such lines are skipped and the rest of the script still plays.
std::vector<engine::Json> ParseScript(const std::string& text) {
    std::vector<engine::Json> steps;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        auto step = engine::Json::parse(line, nullptr, false);
        if (step.is_object()) {
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

// What one level's run gathers for its table line. `check` means something only when `chosen` is
// set, and `handCheck` is empty unless the shipped solution was played too.
struct Row {
    int level = 0;
    std::string scene;
    // Drags in the shipped solution, 0 when there is none to read.
    int hand = 0;
    solver::SearchResult search;
    std::optional<std::vector<Move>> chosen;
    solver::Check check;
    std::optional<solver::Check> handCheck;
    double checkSeconds = 0;
    std::string decision;
};

// For example "200/200 wide 180/200": wins of the plain runs, then of the wide ones.
std::string Margin(const solver::Check& c) {
    return std::to_string(c.wins) + "/" + std::to_string(c.runs) + " wide " +
           std::to_string(c.wideWins) + "/" + std::to_string(c.wideRuns);
}

// The widths here match those of the header that main prints; change both together. A dash stands
// for a find or a hand check that does not exist.
void Print(const Row& r) {
    std::printf("%-8s %5s %5d %8.1f %8zu %8zu %8zu  %-26s %-22s %s\n", r.scene.c_str(),
                r.chosen ? std::to_string(r.chosen->size()).c_str() : "-", r.hand, r.search.seconds,
                r.search.visited, r.search.seen, r.search.movesPlayed,
                r.chosen ? Margin(r.check).c_str() : "-",
                r.handCheck ? Margin(*r.handCheck).c_str() : "-", r.decision.c_str());
    // Shows each level's line as soon as it is done, even when stdout goes to a pipe or a file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Finds and checks the shortest solution of each level."};
    std::vector<int> chosen;
    std::string assets = PONDHOP_SOURCE_ASSETS;
    solver::SearchSettings settings;
    std::string branching = "snapshot";
    int seeds = 100;
    std::string out;
    bool write = false;
    bool hand = false;
    cli.add_option("levels", chosen, "level ids (all when none)");
    cli.add_option("--assets", assets, "content folder")->capture_default_str();
    cli.add_option("--seconds", settings.bounds.seconds, "search time per level")
        ->capture_default_str();
    cli.add_option("--states", settings.bounds.states, "distinct states per level")
        ->capture_default_str();
    cli.add_option("--megabytes", settings.bounds.megabytes, "the search's memory per level")
        ->capture_default_str();
    cli.add_option("--max-moves", settings.bounds.maxMoves, "longest move list searched")
        ->capture_default_str();
    cli.add_option("--jobs", settings.jobs, "moves played at once")->capture_default_str();
    cli.add_option("--trials", settings.trials,
                   "plays of each move with other random draws; all must agree")
        ->capture_default_str();
    // The check admits just these two words, so the code after parsing needs to compare with one
    // of them.
    cli.add_option("--branching", branching, "snapshot (fork a reached state) or replay")
        ->check(CLI::IsMember({"snapshot", "replay"}))
        ->capture_default_str();
    cli.add_option("--tolerance", settings.tolerance, "world units within which frogs match")
        ->capture_default_str();
    cli.add_option("--grid", settings.grid,
                   "spacing of the grid of targets besides the level's pieces (0: none)")
        ->capture_default_str();
    cli.add_option("--candidates", settings.candidates, "wins found before checking them")
        ->capture_default_str();
    cli.add_option("--hold", settings.timing.hold, "seconds a drag is held")->capture_default_str();
    cli.add_option("--weight", settings.weight,
                   "weight of the frogs out of the pond against the moves made (above 1: "
                   "deeper sooner, maybe longer)")
        ->capture_default_str();
    cli.add_option("--firm-seeds", settings.firmSeeds,
                   "seeds a win's solution must win before the search keeps it")
        ->capture_default_str();
    cli.add_flag("--trace", settings.trace, "print each state expanded, with its estimate");
    // A flag can only switch something on, so the two options that are on by default get a
    // negative flag, and the settings take its inverse after parsing.
    bool unguided = false;
    cli.add_flag("--unguided", unguided,
                 "estimate what is left by the frogs out of the pond alone, not round fences "
                 "and closed doors");
    bool fixedTiming = false;
    cli.add_flag("--fixed-timing", fixedTiming,
                 "search with every drag held and settled for the full time, as written");
    cli.add_option("--seeds", seeds, "seeds each find is checked with, at 30 and 60 fps")
        ->capture_default_str();
    cli.add_option("--out", out, "folder to write each checked find to, as LevelN.jsonl");
    cli.add_flag("--write", write,
                 "replace a shipped solution by a checked find with fewer moves, or as many "
                 "and a wider margin");
    cli.add_flag("--hand", hand, "check the shipped solutions' margins too");
    // Returns from main on a bad option and also for --help, so nothing below runs then.
    CLI11_PARSE(cli, argc, argv);
    settings.adaptive = !fixedTiming;
    settings.guided = !unguided;
    settings.branching =
        branching == "replay" ? solver::Branching::Replay : solver::Branching::Snapshot;
    settings.game.assets = assets;
    // Replacing a shipped solution needs its margin to compare with, so --write brings the hand
    // check along.
    hand = hand || write;

    std::map<int, std::string> levels = ReadLevels(assets);
    // The map is ordered, so the levels run by rising id.
    if (chosen.empty()) {
        for (const auto& [id, scene] : levels) {
            chosen.push_back(id);
        }
    }
    std::printf("%-8s %5s %5s %8s %8s %8s %8s  %-26s %-22s %s\n", "level", "moves", "hand",
                "search_s", "expanded", "states", "played", "find: wins (wide)",
                "hand: wins (wide)", "");
    int failures = 0;
    auto allStart = std::chrono::steady_clock::now();
    for (int id : chosen) {
        auto found = levels.find(id);
        // An unknown id counts towards the exit code but does not stop the other levels.
        if (found == levels.end()) {
            std::fprintf(stderr, "solver: no level %d in the level table\n", id);
            ++failures;
            continue;
        }
        Row row;
        row.level = id;
        row.scene = found->second;
        settings.game.level = id;
        settings.game.scene = row.scene;
        // Solutions are named after the scene, not the id.
        fs::path shipped = fs::path(assets) / "Solutions" / (row.scene + ".jsonl");
        auto handText = engine::ReadFile(shipped);
        row.hand = handText ? solver::CountDrags(*handText) : 0;
        row.search = solver::Search(settings);
        auto checkStart = std::chrono::steady_clock::now();
        const std::vector<double> rates{30, 60};
        // The break relies on the wins coming shortest first. With finds of 4, 4 and 5 moves, both
        // fours are checked and the five is skipped once a four has held; if both fours lose a
        // run, the five gets its turn.
        for (const auto& win : row.search.wins) {
            if (row.chosen && win.size() > row.chosen->size()) {
                break;  // fewer moves first, then the wider margin
            }
            solver::Check c = solver::Verify(settings.game, solver::Steps(win, settings.timing),
                                             seeds, rates, settings.jobs);
            // A single lost plain run rules a find out, and so does a check without runs, which
            // shows nothing. Wide runs may be lost; they only rank the finds that pass.
            if (c.wins != c.runs || c.runs == 0) {
                std::string lost;
                for (const std::string& run : c.lost) {
                    lost += " " + run;
                }
                std::fprintf(stderr, "%s: a find of %zu moves lost%s\n", row.scene.c_str(),
                             win.size(), lost.c_str());
                continue;
            }
            // Strictly more, so of two finds with equal margins the earlier one stays.
            if (!row.chosen || c.wideWins > row.check.wideWins) {
                row.chosen = win;
                row.check = c;
            }
        }
        // Plays the steps as the shipped script has them, with its own waits rather than those of
        // the settings.
        if (hand && handText) {
            row.handCheck =
                solver::Verify(settings.game, ParseScript(*handText), seeds, rates, settings.jobs);
        }
        row.checkSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - checkStart).count();
        if (!row.chosen) {
            ++failures;
            // Asked from the earliest failure to the latest: no start, no win (with or without a
            // bound being hit), and last, wins that were found but failed the check.
            row.decision = !row.search.started ? "the level did not start"
                           : row.search.wins.empty()
                               ? (row.search.bound.empty()
                                      ? "no win with these moves (every state met was tried)"
                                      : "not solved within the bound on " + row.search.bound +
                                            " (no proof that none exists)")
                               : "no find won every seed";
        } else {
            std::string text = solver::ScriptText(*row.chosen, settings.timing);
            if (!out.empty()) {
                fs::create_directories(out);
                // The unnamed stream closes at the end of the statement, so the text is written
                // out before the run goes on.
                std::ofstream(fs::path(out) / (row.scene + ".jsonl")) << text;
            }
            // Against a shipped solution of 5 moves that wins all its plain runs, a find of 4 is
            // better, one of 5 only with more wide wins, and one of 6 is not. A shipped solution
            // that loses a plain run gives way to a find of whatever length. Without a hand check
            // there is nothing to compare, and the find counts as better.
            bool better = !row.handCheck || row.handCheck->wins != row.handCheck->runs ||
                          static_cast<int>(row.chosen->size()) < row.hand ||
                          (static_cast<int>(row.chosen->size()) == row.hand &&
                           row.check.wideWins > row.handCheck->wideWins);
            row.decision = better ? "find beats the shipped solution" : "shipped solution kept";
            if (write && better) {
                // Opening the stream empties the shipped script first, so its old steps are gone
                // after this.
                std::ofstream(shipped) << text;
                row.decision += ": written";
            }
        }
        Print(row);
        const solver::SearchResult& s = row.search;
        // Goes to stderr to keep stdout to the table alone. The average is guarded against a level
        // on which no move was played.
        std::fprintf(stderr,
                     "%s: %.1f frames a move, %zu wins lost by other seeds; checks took %.1f s, "
                     "peak %ld MB (largest process)\n",
                     row.scene.c_str(),
                     s.movesPlayed
                         ? static_cast<double>(s.framesPlayed) / static_cast<double>(s.movesPlayed)
                         : 0.0,
                     s.unfirm, row.checkSeconds, solver::PeakKilobytes() / 1024);
    }
    std::fprintf(
        stderr, "all: %.1f s\n",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - allStart).count());
    // Zero only if every requested level was known and got a find that held.
    return failures == 0 ? 0 : 1;
}
