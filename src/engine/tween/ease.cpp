#include "engine/tween/ease.h"

namespace engine {

namespace {

// The usual overshoot constant: about 10 % past the end.
constexpr float kBack = 1.70158F;

}  // namespace

float EaseAt(Ease ease, float t) {
    // The ends are exact, so a finished tween lands on its end value.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
    }
    return t;
}

}  // namespace engine
