#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// The player character: swipe input, movement, pickup, throw and death. The game manager
// makes it at boot and holds it; only the death it asks for on a catch is named so far.
class PlayerController : public engine::Component {
public:
    // Kills the player facing `lookAt`, which ends the level as failed. Does nothing until
    // the player's death is built; virtual so that a stand-in can die in its place.
    virtual void DieBoss(glm::vec3 lookAt);
};

}  // namespace game
