#pragma once

namespace engine {

enum class Ease {
    Linear,
    InOutSine,
    OutQuad,  // the default: quick start, gentle arrival
};

// Maps linear progress 0..1 to eased progress 0..1.
float Evaluate(Ease ease, float t);

}  // namespace engine
