#include "game/player/PlayerController.h"

namespace game {

void PlayerController::DieBoss(glm::vec3 /*lookAt*/) {}

}  // namespace game
