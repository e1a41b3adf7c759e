#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// A hint marker that floats above what it points at: bobs up and down around the place
// it was authored at and turns about the vertical axis. Scaled time drives it, so it
// holds still while the game is stopped.
class HoverMarker : public engine::Component {
public:
    // Half the height of one bob, in world units.
    float bobHeight = 0.25f;
    // Seconds for one full bob; 0 or less keeps the height fixed.
    float bobPeriod = 1.2f;
    // Degrees per second about the vertical axis; negative turns the other way.
    float spinSpeed = 90.0f;

    void Start() override;
    void Update() override;

private:
    glm::vec3 _restPosition{0.0f};
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _elapsed = 0.0f;
};

}  // namespace game
