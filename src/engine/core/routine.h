#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/object.h"

namespace engine {

class Time;

// What a routine can wait for. Every wait lasts at least until the next frame.
struct NextFrame {};
struct WaitForSeconds {  // game time: stands still at time scale 0
    double seconds;
};
struct WaitForSecondsRealtime {
    double seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

// A step routine: a C++ coroutine that the routine scheduler resumes once a frame, after the
// frame's updates, when what it waits for has happened.
//
//     engine::Routine Blink() { for (;;) { Toggle(); co_await engine::WaitForSeconds{0.5}; } }
class Routine {
  public:
    struct Wait {
        enum class Kind { NextFrame, GameSeconds, RealSeconds, Until, Operation };
        Kind kind = Kind::NextFrame;
        double seconds = 0;
        std::function<bool()> until;
        std::shared_ptr<const AsyncOperation> operation;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) { return Set({}); }
        std::suspend_always await_transform(WaitForSeconds w) {
            return Set({Wait::Kind::GameSeconds, w.seconds, {}, {}});
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            return Set({Wait::Kind::RealSeconds, w.seconds, {}, {}});
        }
        std::suspend_always await_transform(WaitUntil w) {
            return Set({Wait::Kind::Until, 0, std::move(w.condition), {}});
        }
        template <class Op>
        requires std::is_base_of_v<AsyncOperation, Op> std::suspend_always await_transform(
            const std::shared_ptr<Op>& op) {
            return Set({Wait::Kind::Operation, 0, {}, op});
        }

      private:
        std::suspend_always Set(Wait w) {
            wait = std::move(w);
            return {};
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Names a running routine so that it can be stopped; zero names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs routines. A routine owned by a component ends when that component is destroyed or its
// object becomes inactive; one without owner runs until it finishes or is stopped.
// A routine that throws is logged and ended.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait at once, then keeps it.
    RoutineHandle Start(Routine routine, ObjectId owner = {});
    void Stop(RoutineHandle handle);
    void StopOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Resumes, once, each routine that was waiting when the step began and whose wait is over.
    void Step();

  private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle handle;
        ObjectId owner;
        std::int64_t frame;  // the frame in which it last suspended
        double deadline;
        bool stopped;
    };
    bool Ready(const Entry& e) const;
    // Resumes and records the new wait; false when the routine has ended.
    bool Resume(std::size_t index);
    bool OwnerGone(const Entry& e) const;
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int stepping_ = 0;
};

}  // namespace engine
