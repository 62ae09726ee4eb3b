/*
 * Plays a list of drags as a chain of callbacks on the Driver. Begin queues the press and the move
 * of one drag, then Frame looks at the level once a frame, releases the pointer when the frogs
 * stop hopping, and goes back to Begin once things rest. The callbacks share one Playing, which
 * they keep alive between frames.
 */
#include "move_player.h"

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "level_view.h"

namespace solver {

namespace {

// Shorter than any frame: a wait that ends in the next one.
engine::Json OneFrame() {
    return {{"wait", 1e-4}};
}

engine::Json Pointer(const char* what, engine::Vec2 p) {
    return {{"pointer", what}, {"world", {p.x, p.y}}};
}

// `since` is when the current phase, holding or settling, began; `next` is the drag being played.
struct Playing {
    std::vector<Move> moves;
    MoveTiming timing;
    Driver::Ready then;
    std::size_t next = 0;
    bool holding = false;
    double since = 0;
};

std::optional<engine::Json> Frame(const std::shared_ptr<Playing>& p, Driver& d);

std::optional<engine::Json> Begin(const std::shared_ptr<Playing>& p, Driver& d) {
    if (p->next >= p->moves.size()) {
        return p->then(d);
    }
    const Move& m = p->moves[p->next];
    d.Play({Pointer("down", m.from), {{"wait", p->timing.press}}, Pointer("move", m.to)},
           [p](Driver& at) {
               p->holding = true;
               p->since = at.engine().time().unscaledTime();
               return Frame(p, at);
           });
    return d.Next();
}

std::optional<engine::Json> Frame(const std::shared_ptr<Playing>& p, Driver& d) {
    LevelView view(d.engine());
    double now = d.engine().time().unscaledTime();
    const Move& m = p->moves[p->next];
    // Keeps a rounding error in the summed frame times from costing one more frame.
    constexpr double kEarly = 1e-6;
    bool ended = d.LoadsSinceStart() != 0 || view.Result() != Outcome::Going;
    if (p->holding && (ended || now - p->since + kEarly >= p->timing.hold || !view.Hopping(m.to))) {
        p->holding = false;
        p->since = now;
        d.Play({Pointer("up", m.to)}, [p](Driver& at) { return Frame(p, at); });
        return d.Next();
    }
    if (!p->holding && (ended || now - p->since + kEarly >= p->timing.settle || view.Resting())) {
        // Skipping to the end makes Begin hand over to `then` instead of pressing again in a
        // finished level.
        if (ended) {
            p->next = p->moves.size();
        } else {
            ++p->next;
        }
        return Begin(p, d);
    }
    d.Play({OneFrame()}, [p](Driver& at) { return Frame(p, at); });
    return d.Next();
}

}  // namespace

std::optional<engine::Json> PlayMoves(Driver& driver, std::vector<Move> moves,
                                      const MoveTiming& timing, Driver::Ready then) {
    auto p = std::make_shared<Playing>();
    p->moves = std::move(moves);
    p->timing = timing;
    p->then = std::move(then);
    return Begin(p, driver);
}

}  // namespace solver
