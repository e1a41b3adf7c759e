#pragma once

#include "engine/core/Component.h"

namespace game {

// The camera rig that follows the player. The game manager makes it at boot and holds
// it; following and zoom come with the camera itself.
class CameraFollow : public engine::Component {};

}  // namespace game
