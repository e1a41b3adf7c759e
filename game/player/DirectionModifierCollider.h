#pragma once

#include "engine/core/Component.h"

namespace game {

// A marker that levels may carry; nothing looks for it and it does nothing.
class DirectionModifierCollider : public engine::Component {};

}  // namespace game
