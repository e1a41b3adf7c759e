/*
 * Computes the marker's pose afresh each frame from the rest pose taken at start and the time
 * since then, so rounding errors do not pile up in the position.
 */
#include "game/level/HoverMarker.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void HoverMarker::Start() {
    _restPosition = GetGameObject().LocalPosition();
    _restRotation = GetGameObject().LocalRotation();
    _elapsed = 0.0f;
}

void HoverMarker::Update() {
    _elapsed += GetTime().DeltaTime();
    float lift = 0.0f;
    if (bobPeriod > 0.0f) {
        // With a height of 0.25 and a period of 1.2, the lift is 0.25 at 0.3 s, 0 at 0.6 s and
        // -0.25 at 0.9 s.
        lift = bobHeight * std::sin(glm::two_pi<float>() * _elapsed / bobPeriod);
    }
    // Whole turns are dropped so the angle keeps its precision on a long stay.
    const float turn = std::fmod(spinSpeed * _elapsed, 360.0f);
    engine::GameObject& marker = GetGameObject();
    marker.SetLocalPosition(_restPosition + glm::vec3(0.0f, lift, 0.0f));
    // Multiplying from the left turns the marker about its parent's vertical axis, even when it
    // was authored tilted.
    marker.SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)) *
                            _restRotation);
}

}  // namespace game
