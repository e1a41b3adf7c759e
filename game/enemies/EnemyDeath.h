#pragma once

#include "engine/core/Event.h"

namespace game {

// Raised once when an enemy or a minion dies; its group turns it into the count and coins.
using EnemyDeath = engine::Event<>;

}  // namespace game
