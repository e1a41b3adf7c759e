#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Holds its object's world rotation fixed whatever physics or a parent does to it: a
// rotation derived from the Euler angles read at first activation, set every frame.
class FreezeRotation : public engine::Component {
public:
    // Degrees, taken at first activation.
    glm::vec3 angle{0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace game
