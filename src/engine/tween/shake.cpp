/*
 * Shakes a transform by adding a list of random offsets to its starting local position. The list
 * is built in Begin, so the position and the random draws are taken once any delay is over. Each
 * Apply then only looks up that list, and progress 0 and 1 both give the start.
 */
#include "engine/tween/shake.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/tween/tweens.h"

namespace engine {

namespace {

class ShakeTrack final : public TweenTrack {
  public:
    ShakeTrack(Transform& transform, const ShakeSettings& settings, Random& random)
        : transform_(transform), settings_(settings), random_(random) {}

    void Begin() override {
        start_ = transform_.localPosition();
        offsets_ = ShakeOffsets(settings_, random_);
    }
    void Apply(float progress) override {
        Vec2 offset = ShakeOffsetAt(offsets_, progress, settings_.snapping);
        // Read afresh so that z can be moved by others during the shake; x and y are overwritten
        // from the start each time.
        float z = transform_.localPosition().z;
        transform_.SetLocalPosition({start_.x + offset.x, start_.y + offset.y, z});
    }

  private:
    Transform& transform_;
    ShakeSettings settings_;
    Random& random_;
    Vec3 start_;
    std::vector<Vec2> offsets_;
};

}  // namespace

Tween DoShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
    ShakeSettings settings{
        std::max(0.0F, duration), strength.xy(), vibrato, randomness, snapping, fadeOut, mode};
    Tweens& tweens = Tweens::Current();
    // The default OutQuad would stretch the later steps; Linear gives each the same time.
    return tweens
        .Start(std::make_unique<ShakeTrack>(transform, settings, tweens.random()), duration,
               &transform)
        .SetEase(Ease::Linear);
}

Tween DoShakePosition(Transform& transform, float duration, float strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
    return DoShakePosition(transform, duration, Vec3{strength, strength, strength}, vibrato,
                           randomness, snapping, fadeOut, mode);
}

}  // namespace engine
