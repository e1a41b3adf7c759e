#include "game/GameComponents.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
