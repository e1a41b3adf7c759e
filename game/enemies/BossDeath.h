#pragma once

#include "engine/core/Event.h"

namespace game {

// Raised when the boss's IsDead changes. Nothing listens yet: the fall does not use it.
using BossDeath = engine::Event<>;

}  // namespace game
