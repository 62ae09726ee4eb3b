/*
 * Runs coroutines by owning their frames in entries_ and resuming them by index. Start resumes a
 * routine at once; each Step then ends the routines whose owner is gone and resumes those whose
 * wait is over. Ending has two parts: an entry is marked stopped, and Compact later removes it and
 * destroys its frame. Compact is called only while stepping_ is zero, so no routine's frame is
 * destroyed while it runs and indexes stay valid during a step.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Fixed frame times add up with rounding; a wait of 0.06 s at 0.02 s frames ends on the third.
constexpr double kTimeSlack = 1e-7;

void LogFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine failed: ") + e.what());
    } catch (...) {
        Debug::LogError("routine failed with an unknown error");
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        e.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    // From here the scheduler owns the frame; the emptied Routine no longer destroys it.
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    std::uint64_t id = nextId_++;
    const std::size_t index = entries_.size();
    // Added before the first resume, so StopOwnedBy called from the routine's own body finds it.
    entries_.push_back({id, handle, owner, time_.frameCount(), 0, false});
    if (!Resume(index)) {
        entries_[index].stopped = true;
        if (stepping_ == 0) {
            Compact();
        }
    }
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e.id == handle.id) {
            e.stopped = true;
        }
    }
    if (stepping_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    // A null owner would otherwise match every routine that has none.
    if (!owner) {
        return;
    }
    for (auto& e : entries_) {
        if (e.owner == owner) {
            e.stopped = true;
        }
    }
    if (stepping_ == 0) {
        Compact();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
    if (!e.owner) {
        return false;
    }
    auto* owner = dynamic_cast<Component*>(ObjectTable::Instance().Find(e.owner));
    return owner == nullptr || owner->isDestroyPending() ||
           !owner->gameObject().activeInHierarchy();
}

bool RoutineScheduler::Ready(const Entry& e) const {
    // A routine suspended in frame 10 is not ready before frame 11, even after a wait of 0
    // seconds.
    if (e.frame >= time_.frameCount()) {
        return false;
    }
    // The wait lives in the coroutine frame, not in entries_, so it stays put if the condition
    // starts a routine and the vector grows.
    const Routine::Wait& wait = e.handle.promise().wait;
    switch (wait.kind) {
        case Routine::Wait::Kind::NextFrame:
            return true;
        case Routine::Wait::Kind::GameSeconds:
            return time_.time() + kTimeSlack >= e.deadline;
        case Routine::Wait::Kind::RealSeconds:
            return time_.unscaledTime() + kTimeSlack >= e.deadline;
        case Routine::Wait::Kind::Until:
            return !wait.until || wait.until();
        case Routine::Wait::Kind::Operation:
            return !wait.operation || wait.operation->isDone();
    }
    return true;
}

bool RoutineScheduler::Resume(std::size_t index) {
    Routine::Handle handle = entries_[index].handle;
    ++stepping_;
    handle.resume();
    --stepping_;
    // The routine may have started others, so the vector may have moved.
    Entry& e = entries_[index];
    auto& promise = handle.promise();
    // A routine that threw also counts as done, so the error is checked first; otherwise the
    // failure would go unlogged.
    if (promise.error) {
        LogFailure(promise.error);
        promise.error = nullptr;
        return false;
    }
    if (handle.done()) {
        return false;
    }
    e.frame = time_.frameCount();
    // Deadlines are fixed at suspension: at time 2.0 a wait of 0.5 s is over at 2.5.
    switch (promise.wait.kind) {
        case Routine::Wait::Kind::GameSeconds:
            e.deadline = time_.time() + promise.wait.seconds;
            break;
        case Routine::Wait::Kind::RealSeconds:
            e.deadline = time_.unscaledTime() + promise.wait.seconds;
            break;
        default:
            break;
    }
    return true;
}

void RoutineScheduler::Step() {
    ++stepping_;
    // Routines started during the step land beyond count; Start has already run them to their
    // first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) {
            continue;
        }
        // Checked before Ready, so neither a condition nor the body runs for an owner already
        // gone.
        if (OwnerGone(entries_[i])) {
            entries_[i].stopped = true;
            continue;
        }
        if (Ready(entries_[i]) && !Resume(i)) {
            entries_[i].stopped = true;
        }
    }
    --stepping_;
    if (stepping_ == 0) {
        Compact();
    }
}

void RoutineScheduler::Compact() {
    // Destroying a frame runs its locals' destructors, which may stop other routines.
    std::vector<Routine::Handle> dead;
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.stopped) {
            dead.push_back(e.handle);
        }
        return e.stopped;
    });
    // Makes a Stop from one of these destructors only mark its entry, which goes at the next
    // Compact.
    ++stepping_;
    for (auto h : dead) {
        h.destroy();
    }
    --stepping_;
}

}  // namespace engine
