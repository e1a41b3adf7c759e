#include "app/automation/autoplay/SwipeFinger.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"

namespace app {

namespace {

// The middle of the 720×1280 reference screen, and how far the finger is held from it:
// well past the game's 50-pixel threshold, and still on the screen.
const glm::vec2 TouchOrigin{360.0f, 640.0f};
constexpr float HoldDistance = 150.0f;

}  // namespace

void SwipeFinger::Aim(engine::Input& input, glm::vec2 groundDirection) {
    if (glm::length(groundDirection) < 1e-4f) {
        return;
    }
    groundDirection = glm::normalize(groundDirection);
    if (!_down) {
        // The down gets a frame of its own; the move below follows on the next one.
        input.FingerDown(FingerId, TouchOrigin);
        input.MouseMove(TouchOrigin);
        input.MouseButtonDown(engine::Input::LeftButton);
        _down = true;
    }
    _position = TouchOrigin + groundDirection * HoldDistance;
    input.FingerMove(FingerId, _position);
    input.MouseMove(_position);
    _aimed = groundDirection;
}

void SwipeFinger::Lift(engine::Input& input) {
    if (!_down) {
        return;
    }
    input.FingerUp(FingerId, _position);
    input.MouseButtonUp(engine::Input::LeftButton);
    _down = false;
    _aimed.reset();
}

}  // namespace app
