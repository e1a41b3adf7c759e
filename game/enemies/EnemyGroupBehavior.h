#pragma once

#include "engine/core/Component.h"

namespace game {

// A group of enemies that wake together. The game manager only keeps a reference to one
// (GroupBehavior) for the end screen; the group's behaviour comes with the enemies.
class EnemyGroupBehavior : public engine::Component {};

}  // namespace game
