#pragma once

#include <glm/vec2.hpp>

namespace engine {

// One finger or wheel event as a source pushed it into the Input, before the Input
// defers or drops it: what a recorder needs to push the same again later.
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, Wheel };

    Kind kind = Kind::FingerDown;
    int fingerId = 0;
    glm::vec2 position{0.0f};
    float wheel = 0.0f;
};

}  // namespace engine
