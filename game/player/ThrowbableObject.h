#pragma once

#include "engine/core/Component.h"

namespace game {

// An object that the player can pick up, carry and throw; also the base of every enemy.
// A level change destroys every one of them, wherever it is (a carried one belongs to
// the boot scene). Carrying and throwing come with the player.
class ThrowbableObject : public engine::Component {};

}  // namespace game
