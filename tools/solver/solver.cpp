#include "solver.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game_process.h"
#include "gameplay/hop_tuning.h"
#include "level_view.h"
#include "move_player.h"
#include "pond_map.h"

namespace solver {

namespace {

// A forked copy of the game that hangs is ended after this long.
constexpr unsigned kCopySeconds = 60;
// Times a check is played when copies of it gave no answer.
constexpr int kAttempts = 3;
// Offsets of the hop enlarged by half, for the margin.
constexpr float kWideOffset = 1.5F;
// A drag shorter than this does not make a resting frog jump.
constexpr float kShortestDrag = 1.3F;
// How long a checked script's last hop is given to come down.
constexpr double kLastLanding = 1.5;
// Wins of one state checked with other seeds before its others are given up.
constexpr std::size_t kChecksPerState = 2;
// The random draws of a move's further plays.
constexpr std::uint64_t kTrialSeed = 7919;

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pondhop-solver-XXXXXX");
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long OwnKilobytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

std::string Spots(const std::vector<FrogSpot>& frogs) {
    std::string text;
    char buffer[64];
    for (const FrogSpot& f : frogs) {
        std::snprintf(buffer, sizeof buffer, "%.3f,%.3f,%d,%d;", static_cast<double>(f.at.x),
                      static_cast<double>(f.at.y), f.inPond ? 1 : 0, f.onStump ? 1 : 0);
        text += buffer;
    }
    return text;
}

std::vector<FrogSpot> ParseSpots(const std::string& text) {
    std::vector<FrogSpot> frogs;
    std::istringstream in(text);
    std::string one;
    while (std::getline(in, one, ';')) {
        FrogSpot f;
        int pond = 0;
        int stump = 0;
        if (std::sscanf(one.c_str(), "%f,%f,%d,%d", &f.at.x, &f.at.y, &pond, &stump) == 4) {
            f.inPond = pond != 0;
            f.onStump = stump != 0;
            frogs.push_back(f);
        }
    }
    return frogs;
}

std::string MovesText(const std::vector<Move>& moves) {
    std::string text;
    char buffer[96];
    for (const Move& m : moves) {
        std::snprintf(buffer, sizeof buffer, " %.2f %.2f %.2f %.2f", static_cast<double>(m.from.x),
                      static_cast<double>(m.from.y), static_cast<double>(m.to.x),
                      static_cast<double>(m.to.y));
        text += buffer;
    }
    return text;
}

std::vector<Move> ParseMoves(std::istringstream& in) {
    std::vector<Move> moves;
    Move m;
    while (in >> m.from.x >> m.from.y >> m.to.x >> m.to.y) {
        moves.push_back(m);
    }
    return moves;
}

// The drags worth trying from a state: every frog not in the pond to every target far enough
// away to make it jump.
std::vector<Move> MovesFrom(const std::vector<FrogSpot>& frogs,
                            const std::vector<engine::Vec2>& targets) {
    std::vector<Move> moves;
    for (const FrogSpot& f : frogs) {
        if (f.inPond) {
            continue;
        }
        for (engine::Vec2 t : targets) {
            if (engine::Vec2::Distance(f.at, t) > kShortestDrag) {
                moves.push_back({f.at, t});
            }
        }
    }
    return moves;
}

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Won:
            return "won";
        case Outcome::Fell:
            return "fell";
        case Outcome::Going:
            break;
    }
    return "going";
}

// A level won moves on to another scene (after 4 s); a fall loads the level's own again.
Outcome Ended(Driver& d, const std::string& scene) {
    if (d.LoadsSinceStart() == 0) {
        return LevelView(d.engine()).Result();
    }
    return d.engine().scenes().activeSceneName() != scene ? Outcome::Won : Outcome::Fell;
}

std::deque<engine::Json> Queue(const std::vector<engine::Json>& steps) {
    return {steps.begin(), steps.end()};
}

// Plays a written script to its end, the last hop given time to come down, and writes
// `answer(won)` before the copy ends.
std::optional<engine::Json> PlayToTheEnd(Driver& d, const std::vector<engine::Json>& steps,
                                         const std::string& scene, LineWriter writer,
                                         std::function<std::string(bool won)> answer) {
    std::deque<engine::Json> play = Queue(steps);
    play.push_back({{"wait", kLastLanding}});
    d.Play(std::move(play),
           [writer, scene, answer = std::move(answer)](Driver& at) -> std::optional<engine::Json> {
               writer.Write(answer(Ended(at, scene) == Outcome::Won));
               EndCopy(0);
           });
    return d.Next();
}

// Plays `moves` from the running state as the search does, then `then`.
std::optional<engine::Json> Reach(Driver& d, std::vector<Move> moves, const MoveTiming& timing,
                                  bool adaptive, Driver::Ready then) {
    if (adaptive) {
        return PlayMoves(d, std::move(moves), timing, std::move(then));
    }
    d.Play(Queue(Steps(moves, timing)), std::move(then));
    return d.Next();
}

// What is left to do from the running state: by the pond map when there is one, else one move
// per frog out of the pond and their straight distance to it.
PondMap::Estimate Estimate(engine::Engine& engine, const PondMap* map) {
    if (map) {
        return map->Of(engine);
    }
    LevelView view(engine);
    PondMap::Estimate e;
    for (const FrogSpot& f : view.Frogs()) {
        e.moves += f.inPond ? 0 : 1;
        e.distance += f.inPond ? 0 : engine::Vec2::Distance(f.at, view.Pond());
    }
    return e;
}

// The search's own process: the level at its start, and the states met so far.
class SearchRoot {
  public:
    SearchRoot(const SearchSettings& settings, const LinePipe& out)
        : settings_(settings), out_(out), start_(std::chrono::steady_clock::now()) {}

    std::optional<engine::Json> Run(Driver& driver);

  private:
    struct Node {
        int parent = -1;
        Move move;
        int moves = 0;
        std::vector<FrogSpot> frogs;
        PondMap::Estimate left;
    };
    struct Open {
        double cost;
        int left;        // moves still needed, as estimated
        float distance;  // to the pond, of the frogs out of it
        int id;
        bool operator<(const Open& o) const {
            if (cost != o.cost) {
                return cost > o.cost;
            }
            if (left != o.left) {
                return left > o.left;
            }
            if (distance != o.distance) {
                return distance > o.distance;
            }
            return id > o.id;
        }
    };
    Open Queued(int id) const;

    std::vector<Move> Path(int id) const;
    std::string Bound() const;
    // Plays `moves[i]` from the state `id`; every copy writes one result line.
    std::optional<engine::Json> Expand(Driver& driver, int id, const std::vector<Move>& moves,
                                       const std::shared_ptr<LinePipe>& pipe, bool& inCopy);
    // One play's line; the plays of a move add up in `plays_`.
    void Take(const std::string& line);
    // What the plays of each move from `id` came to: new states, and wins to make firm.
    void Settle(int id, const std::vector<Move>& moves);
    // Plays the written solution of `path` from the level's start for other seeds; `firm`
    // says whether every one won.
    std::optional<engine::Json> Firm(Driver& driver, const std::vector<Move>& path,
                                     const std::shared_ptr<LinePipe>& pipe, bool& inCopy,
                                     bool& firm);

    struct Plays {
        int count = 0;
        int won = 0;
        bool fell = false;
        std::string key;
        std::string spots;
        PondMap::Estimate left;
    };
    std::vector<Plays> plays_;
    std::vector<std::vector<Move>> unchecked_;

    const SearchSettings& settings_;
    const LinePipe& out_;
    std::chrono::steady_clock::time_point start_;
    std::vector<Node> nodes_;
    std::priority_queue<Open> open_;
    std::unordered_set<std::string> seen_;
    std::vector<std::vector<Move>> wins_;
    std::shared_ptr<const PondMap> map_;
    engine::Vec2 pond_;
    std::size_t visited_ = 0;
    std::size_t played_ = 0;
    std::size_t frames_ = 0;
    std::size_t unfirm_ = 0;
};

SearchRoot::Open SearchRoot::Queued(int id) const {
    const Node& n = nodes_[static_cast<std::size_t>(id)];
    return {n.moves + settings_.weight * n.left.moves, n.left.moves, n.left.distance, id};
}

std::vector<Move> SearchRoot::Path(int id) const {
    std::vector<Move> path;
    for (int at = id; at > 0; at = nodes_[static_cast<std::size_t>(at)].parent) {
        path.push_back(nodes_[static_cast<std::size_t>(at)].move);
    }
    return {path.rbegin(), path.rend()};
}

std::string SearchRoot::Bound() const {
    const Bounds& b = settings_.bounds;
    if (Seconds(start_) > b.seconds) {
        return "time (" + std::to_string(static_cast<int>(b.seconds)) + " s)";
    }
    if (seen_.size() > b.states) {
        return "states (" + std::to_string(b.states) + ")";
    }
    if (static_cast<std::size_t>(OwnKilobytes()) > b.megabytes * 1024) {
        return "memory (" + std::to_string(b.megabytes) + " MB)";
    }
    return {};
}

void SearchRoot::Take(const std::string& line) {
    std::istringstream in(line);
    std::string tag;
    std::size_t play = 0;
    std::string outcome;
    std::string key;
    std::string spots;
    std::size_t frames = 0;
    PondMap::Estimate left;
    auto trials = static_cast<std::size_t>(std::max(1, settings_.trials));
    std::string aims;
    if (!(in >> tag >> play >> outcome >> frames >> left.moves >> left.distance >> key >> spots >>
          aims) ||
        tag != "R" || !aims.starts_with("A:") || play / trials >= plays_.size()) {
        return;
    }
    ++played_;
    frames_ += frames;
    Plays& p = plays_[play / trials];
    ++p.count;
    p.won += outcome == "won" ? 1 : 0;
    p.fell = p.fell || outcome == "fell";
    if (play % trials == 0) {
        p.key = key;
        p.spots = spots;
        p.left = left;
        for (const FrogSpot& a : ParseSpots(aims.substr(2))) {
            p.left.aims.push_back(a.at);
        }
    }
}

void SearchRoot::Settle(int id, const std::vector<Move>& moves) {
    for (std::size_t i = 0; i < moves.size() && i < plays_.size(); ++i) {
        const Plays& p = plays_[i];
        if (p.count < settings_.trials || p.fell) {
            continue;
        }
        if (p.won == p.count) {
            std::vector<Move> path = Path(id);
            path.push_back(moves[i]);
            unchecked_.push_back(std::move(path));
            continue;
        }
        // Some plays won and some did not: a lucky move, no state to go on from.
        if (p.won > 0 || p.key.empty() || !seen_.insert(p.key).second) {
            continue;
        }
        Node next;
        next.parent = id;
        next.move = moves[i];
        next.moves = nodes_[static_cast<std::size_t>(id)].moves + 1;
        next.frogs = ParseSpots(p.spots);
        next.left = p.left;
        nodes_.push_back(std::move(next));
        open_.push(Queued(static_cast<int>(nodes_.size()) - 1));
    }
}

std::optional<engine::Json> SearchRoot::Expand(Driver& driver, int id,
                                               const std::vector<Move>& moves,
                                               const std::shared_ptr<LinePipe>& pipe,
                                               bool& inCopy) {
    // A copy returns into the game's frame, above which nothing of this search stays: what it
    // needs goes with it by value, the pipe among it (its end would close with the search).
    auto shared = std::make_shared<const std::vector<Move>>(moves);
    LinePipe& results = *pipe;
    LineWriter writer = results.writer();
    float tolerance = settings_.tolerance;
    MoveTiming timing = settings_.timing;
    bool adaptive = settings_.adaptive;
    std::shared_ptr<const PondMap> map = map_;
    auto trials = static_cast<std::size_t>(std::max(1, settings_.trials));
    plays_.assign(moves.size(), {});
    std::string scene = settings_.game.scene;
    auto playMove = [shared, pipe, writer, tolerance, timing, adaptive, map, trials, scene](
                        Driver& d, std::size_t index, std::vector<Move> before) {
        if (index % trials != 0) {
            d.engine().random().Seed(kTrialSeed + index);
        }
        before.push_back((*shared)[index / trials]);
        std::int64_t first = d.engine().time().frameCount();
        return Reach(d, std::move(before), timing, adaptive,
                     [pipe, writer, index, tolerance, scene, map,
                      first](Driver& at) -> std::optional<engine::Json> {
                         LevelView view(at.engine());
                         Outcome o = Ended(at, scene);
                         std::string left = "0 0";
                         std::string aims = "A:";
                         if (o == Outcome::Going) {
                             PondMap::Estimate e = Estimate(at.engine(), map.get());
                             left = std::to_string(e.moves) + " " + std::to_string(e.distance);
                             for (engine::Vec2 a : e.aims) {
                                 aims += Spots({FrogSpot{a}});
                             }
                         }
                         writer.Write("R " + std::to_string(index) + " " + OutcomeName(o) + " " +
                                      std::to_string(at.engine().time().frameCount() - first) +
                                      " " + left + " " + view.Key(tolerance) + " " +
                                      Spots(view.Frogs()) + "; " + aims);
                         EndCopy(0);
                     });
    };
    std::vector<Move> path = Path(id);
    Children children(settings_.jobs);
    if (settings_.branching == Branching::Replay) {
        for (std::size_t i = 0; i < moves.size() * trials; ++i) {
            children.MakeRoom();
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
                inCopy = true;
                alarm(kCopySeconds);
                results.CloseReadEnd();
                return playMove(driver, i, path);
            }
            children.Add(pid);
            while (auto line = results.Read([] { return false; }, 0)) {
                Take(*line);
            }
        }
        while (auto line = results.Read([&children] { return children.AnyRunning(); })) {
            Take(*line);
        }
        return std::nullopt;
    }
    // Snapshot: one copy reaches the state, then forks a copy of itself for each move.
    std::fflush(nullptr);
    pid_t replayer = fork();
    if (replayer == 0) {
        inCopy = true;
        alarm(kCopySeconds * 4);
        results.CloseReadEnd();
        int jobs = settings_.jobs;
        std::size_t count = moves.size() * trials;
        return Reach(driver, path, timing, adaptive,
                     [writer, count, jobs, playMove](Driver& d) -> std::optional<engine::Json> {
                         Children copies(jobs);
                         for (std::size_t i = 0; i < count; ++i) {
                             copies.MakeRoom();
                             std::fflush(nullptr);
                             pid_t pid = fork();
                             if (pid == 0) {
                                 alarm(kCopySeconds);
                                 return playMove(d, i, {});
                             }
                             copies.Add(pid);
                         }
                         copies.WaitAll();
                         writer.Write("D");
                         EndCopy(0);
                     });
    }
    Children one(1);
    one.Add(replayer);
    while (auto line = results.Read([&one] { return one.AnyRunning(); })) {
        if (*line == "D") {
            break;
        }
        Take(*line);
    }
    one.WaitAll();
    return std::nullopt;
}

std::optional<engine::Json> SearchRoot::Firm(Driver& driver, const std::vector<Move>& path,
                                             const std::shared_ptr<LinePipe>& pipe, bool& inCopy,
                                             bool& firm) {
    LinePipe& results = *pipe;
    LineWriter writer = results.writer();
    std::string scene = settings_.game.scene;
    std::vector<engine::Json> steps = Steps(path, settings_.timing);
    Children copies(settings_.jobs);
    int wins = 0;
    int answers = 0;
    auto take = [&wins, &answers](const std::string& line) {
        wins += line == "F won" ? 1 : 0;
        ++answers;
    };
    // A copy forked while another thread of the game held a lock can hang until its alarm;
    // it gives no answer, which is no loss: the check is played again.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) {
            std::fprintf(stderr,
                         "warning: %d of %d checked copies did not answer; checking again\n",
                         settings_.firmSeeds - answers, settings_.firmSeeds);
            wins = 0;
            answers = 0;
        }
        // The first seed that loses ends the check.
        for (int seed = 1; seed <= settings_.firmSeeds && wins == answers; ++seed) {
            copies.MakeRoom();
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
                inCopy = true;
                alarm(kCopySeconds);
                results.CloseReadEnd();
                driver.engine().random().Seed(static_cast<std::uint64_t>(seed));
                // The pipe goes with the copy, as in Expand.
                return PlayToTheEnd(driver, steps, scene, writer, [pipe](bool won) {
                    return std::string(won ? "F won" : "F lost");
                });
            }
            copies.Add(pid);
            if (settings_.jobs == 1) {
                copies.WaitAll();
            }
            while (auto line = results.Read([] { return false; }, 0)) {
                take(*line);
            }
        }
        while (wins == answers && answers < settings_.firmSeeds) {
            auto line = results.Read([&copies] { return copies.AnyRunning(); });
            if (!line) {
                break;
            }
            take(*line);
        }
        // Copies still running after a loss would otherwise answer into the next check.
        copies.WaitAll();
        while (auto line = results.Read([] { return false; }, 0)) {
            take(*line);
        }
        if (wins != answers || answers == settings_.firmSeeds) {
            break;
        }
    }
    firm = wins == settings_.firmSeeds;
    return std::nullopt;
}

std::optional<engine::Json> SearchRoot::Run(Driver& driver) {
    LevelView view(driver.engine());
    std::vector<engine::Vec2> targets = view.Targets(settings_.grid);
    if (settings_.guided) {
        map_ = std::make_shared<const PondMap>(driver.engine());
    }
    pond_ = view.Pond();
    Node root;
    root.frogs = view.Frogs();
    root.left = Estimate(driver.engine(), map_.get());
    nodes_.push_back(root);
    seen_.insert(view.Key(settings_.tolerance));
    open_.push(Queued(0));
    auto results = std::make_shared<LinePipe>();
    std::string bound;
    std::size_t best = 0;
    while (!open_.empty()) {
        bound = Bound();
        if (!bound.empty()) {
            break;
        }
        Open top = open_.top();
        // Wins one move longer than the shortest are kept too, in case the shortest do not win
        // every seed; with a weight of 1 nothing left in the queue can beat them.
        if (!wins_.empty() && (top.cost > static_cast<double>(best + 1) ||
                               wins_.size() >= static_cast<std::size_t>(settings_.candidates))) {
            break;
        }
        open_.pop();
        const Node& node = nodes_[static_cast<std::size_t>(top.id)];
        if (node.moves >= settings_.bounds.maxMoves) {
            continue;
        }
        ++visited_;
        if (settings_.trace) {
            std::fprintf(stderr, "expand g=%d h=%d d=%.1f:%s\n", node.moves, node.left.moves,
                         static_cast<double>(node.left.distance), MovesText(Path(top.id)).c_str());
        }
        // The level's own points, and where the map says each frog can get on its way round.
        std::vector<engine::Vec2> aims = targets;
        aims.insert(aims.end(), node.left.aims.begin(), node.left.aims.end());
        std::vector<Move> moves = MovesFrom(node.frogs, aims);
        bool inCopy = false;
        std::size_t winsBefore = wins_.size();
        auto step = Expand(driver, top.id, moves, results, inCopy);
        if (inCopy) {
            return step;
        }
        Settle(top.id, moves);
        // The wins of one state mostly stand or fall together: the drags aimed nearest the
        // pond's middle are checked first, and only a few.
        std::vector<std::vector<Move>> unchecked = std::exchange(unchecked_, {});
        std::stable_sort(unchecked.begin(), unchecked.end(), [this](const auto& a, const auto& b) {
            return engine::Vec2::Distance(a.back().to, pond_) <
                   engine::Vec2::Distance(b.back().to, pond_);
        });
        if (unchecked.size() > kChecksPerState) {
            unfirm_ += unchecked.size() - kChecksPerState;
            unchecked.resize(kChecksPerState);
        }
        for (auto& win : unchecked) {
            bool firm = false;
            auto firmStep = Firm(driver, win, results, inCopy, firm);
            if (inCopy) {
                return firmStep;
            }
            if (firm) {
                wins_.push_back(std::move(win));
                break;
            }
            ++unfirm_;
        }
        if (winsBefore == 0 && !wins_.empty()) {
            best = wins_.front().size();
        }
    }
    out_.Write("S " + std::to_string(visited_) + " " + std::to_string(seen_.size()) + " " +
               std::to_string(played_) + " " + std::to_string(frames_) + " " +
               std::to_string(unfirm_) + " " + std::to_string(Seconds(start_)) + " " +
               (bound.empty() ? std::string("-") : bound));
    std::stable_sort(wins_.begin(), wins_.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    for (const auto& win : wins_) {
        out_.Write("W" + MovesText(win));
    }
    EndCopy(0);
}

}  // namespace

SearchResult Search(const SearchSettings& settings) {
    SearchResult result;
    TempDir data;
    LinePipe out;
    pid_t pid = Boot(settings.game, data.path(), [&settings, &out](Driver& driver) {
        out.CloseReadEnd();
        SearchRoot root(settings, out);
        return root.Run(driver);
    });
    out.CloseWriteEnd();
    Children child(1);
    child.Add(pid);
    while (auto line = out.Read([&child] { return child.AnyRunning(); })) {
        std::istringstream in(*line);
        std::string tag;
        in >> tag;
        if (tag == "S") {
            result.started = true;
            std::string bound;
            in >> result.visited >> result.seen >> result.movesPlayed >> result.framesPlayed >>
                result.unfirm >> result.seconds;
            std::getline(in, bound);
            bound.erase(0, bound.find_first_not_of(' '));
            result.bound = bound == "-" ? std::string() : bound;
        } else if (tag == "W") {
            result.wins.push_back(ParseMoves(in));
        }
    }
    child.WaitAll();
    return result;
}

Check Verify(const Game& game, const std::vector<engine::Json>& steps, int seeds,
             const std::vector<double>& rates, int jobs) {
    Check check;
    std::string scene = game.scene;
    for (double fps : rates) {
        // Per seed, the plain and the wide run's result once it has answered.
        std::vector<std::optional<bool>> plain(static_cast<std::size_t>(seeds) + 1);
        std::vector<std::optional<bool>> wide(plain.size());
        LinePipe out;
        auto take = [&](const std::string& line) {
            std::istringstream in(line);
            std::string tag;
            int seed = 0;
            std::string kind;
            std::string result;
            if ((in >> tag >> seed >> kind >> result) && tag == "V" && seed >= 1 && seed <= seeds) {
                (kind == "wide" ? wide : plain)[static_cast<std::size_t>(seed)] = result == "won";
            }
        };
        // Each run is a game of its own, seeded at its start as scripts/level-sweep seeds it,
        // so that a find wins the very runs the sweep plays. One that hangs is played again.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::vector<std::pair<int, float>> runs;
            for (int seed = 1; seed <= seeds; ++seed) {
                if (!plain[static_cast<std::size_t>(seed)]) {
                    runs.emplace_back(seed, 1.0F);
                }
                if (!wide[static_cast<std::size_t>(seed)]) {
                    runs.emplace_back(seed, kWideOffset);
                }
            }
            if (runs.empty()) {
                break;
            }
            if (attempt > 0) {
                std::fprintf(stderr, "warning: %zu runs at %d fps did not answer; playing again\n",
                             runs.size(), static_cast<int>(fps));
            }
            Children copies(jobs);
            std::deque<TempDir> dataDirs;
            for (auto [seed, scale] : runs) {
                copies.MakeRoom();
                while (auto line = out.Read([] { return false; }, 0)) {
                    take(*line);
                }
                Game at = game;
                at.fps = fps;
                at.seed = static_cast<std::uint64_t>(seed);
                const TempDir& data = dataDirs.emplace_back();
                LineWriter writer = out.writer();
                pid_t pid = Boot(at, data.path(), [&, seed, scale](Driver& driver) {
                    alarm(kCopySeconds);
                    if (scale != 1.0F) {
                        HopTuning::Provide(driver.engine(), {scale});
                    }
                    return PlayToTheEnd(driver, steps, scene, writer, [seed, scale](bool won) {
                        return "V " + std::to_string(seed) + " " +
                               (scale != 1.0F ? "wide" : "plain") + " " + (won ? "won" : "lost");
                    });
                });
                copies.Add(pid);
            }
            while (auto line = out.Read([&copies] { return copies.AnyRunning(); })) {
                take(*line);
            }
            copies.WaitAll();
            while (auto line = out.Read([] { return false; }, 0)) {
                take(*line);
            }
        }
        std::string rate = std::to_string(static_cast<int>(fps));
        for (int seed = 1; seed <= seeds; ++seed) {
            const std::optional<bool>& p = plain[static_cast<std::size_t>(seed)];
            const std::optional<bool>& w = wide[static_cast<std::size_t>(seed)];
            ++check.runs;
            ++check.wideRuns;
            check.wins += p.value_or(false) ? 1 : 0;
            check.wideWins += w.value_or(false) ? 1 : 0;
            // A run that never answered (it hung each time, or the level did not start) lost.
            if (!p.value_or(false)) {
                check.lost.push_back(rate + "/" + (p ? std::to_string(seed) : "no answer"));
            }
        }
    }
    return check;
}

long PeakKilobytes() {
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return use.ru_maxrss;
}

}  // namespace solver
