/*
 * Clamps progress to 0..1 before shaping it, so a tween that overshoots its duration still lands
 * on its end value.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutSine:
            return -(std::cos(3.14159265358979f * t) - 1.0f) * 0.5f;
        case Ease::OutQuad:
            // At t = 0.5 this gives 1 - 0.25 = 0.75.
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

}  // namespace engine
