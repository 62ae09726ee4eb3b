#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

// A callback with an identity, so that a listener can be removed by naming it again.
// Bound to a receiver and a member function, two delegates with the same pair are the
// same listener. Made from a free function, the function is the identity. Made from any
// other callable, each construction is a new identity that its copies share. A receiver that
// is an engine object is watched through its id: once it is destroyed the delegate does
// nothing (and returns a default value), so a listener nobody removed cannot call a dead
// object.
template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
  public:
    Delegate() = default;

    template <class C, class M>
    requires std::is_member_function_pointer_v<M> Delegate(C* receiver, M method)
        : fn_([receiver, method](Args... args) -> R {
              return (receiver->*method)(std::forward<Args>(args)...);
          }),
          receiver_(receiver) {
        static_assert(sizeof(M) <= sizeof(method_));
        std::memcpy(method_.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<Object, C>) {
            if (receiver) {
                watched_ = static_cast<const Object*>(receiver)->Id();
            }
        }
    }

    Delegate(R (*function)(Args...)) : fn_(function) {  // NOLINT: implicit like std::function
        receiver_ = nullptr;
        std::memcpy(method_.data(), &function, sizeof(function));
    }

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_convertible_v<F, R (*)(Args...)> && std::is_invocable_r_v<R, F&, Args...>)
        Delegate(F&& callable)  // NOLINT: implicit like std::function
        : fn_(std::forward<F>(callable)), token_(NextToken()) {}

    R operator()(Args... args) const {
        if (watched_ && !Object::Alive(watched_)) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return fn_(std::forward<Args>(args)...);
    }
    // False once a receiver that is an engine object has been destroyed.
    bool alive() const { return !watched_ || Object::Alive(watched_); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& o) const {
        return receiver_ == o.receiver_ && method_ == o.method_ && token_ == o.token_ &&
               static_cast<bool>(fn_) == static_cast<bool>(o.fn_);
    }

  private:
    static std::uint64_t NextToken() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::function<R(Args...)> fn_;
    const void* receiver_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    std::uint64_t token_ = 0;
    ObjectId watched_{};
};

using Action = Delegate<void()>;
template <class T>
using ActionOf = Delegate<void(T)>;

}  // namespace engine
