#pragma once

#include <glm/vec2.hpp>

namespace app {

// What the steering finger should do this frame: be held toward a ground direction (world
// x, z), or be off the screen (lifting it throws whatever is carried).
struct FingerIntent {
    enum class Kind { Hold, Lift };

    Kind kind = Kind::Lift;
    glm::vec2 direction{0.0f};

    static FingerIntent Hold(glm::vec2 direction) { return {Kind::Hold, direction}; }
    static FingerIntent Lift() { return {Kind::Lift, glm::vec2(0.0f)}; }
};

}  // namespace app
