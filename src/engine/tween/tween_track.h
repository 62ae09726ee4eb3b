#pragma once

#include <functional>
#include <utility>

#include "engine/core/math.h"

namespace engine {

// What a tween moves: it reads its start when the tween begins (after any delay) and then
// shows eased progress, 0 at the start and 1 at the end (beyond 1 for overshooting eases).
class TweenTrack {
  public:
    TweenTrack() = default;
    TweenTrack(const TweenTrack&) = delete;
    TweenTrack& operator=(const TweenTrack&) = delete;
    virtual ~TweenTrack() = default;

    virtual void Begin() = 0;
    virtual void Apply(float progress) = 0;
};

namespace tween_detail {

// Exact at both ends (a at 0, b at 1), so finished tweens land on their values.
inline float Lerp(float a, float b, float t) {
    return a * (1 - t) + b * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace tween_detail

// A value of type T (float, Vec2, Vec3, Color) read through a getter and written through a
// setter, from its value at the start to `end`.
template <class T>
class ValueTrack final : public TweenTrack {
  public:
    ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void Begin() override { start_ = getter_(); }
    void Apply(float progress) override { setter_(tween_detail::Lerp(start_, end_, progress)); }

  private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace engine
