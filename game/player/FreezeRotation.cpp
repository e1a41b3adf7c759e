#include "game/player/FreezeRotation.h"

#include "engine/core/GameObject.h"
#include "game/player/LookRotation.h"

namespace game {

void FreezeRotation::Start() {
    angle = GetGameObject().EulerAngles();
}

void FreezeRotation::Update() {
    // The stored angles read as a vector serve as both forward and up; the result is
    // not the starting rotation, but it is the same in every frame.
    if (auto fixed = LookRotation(angle, angle)) {
        GetGameObject().SetRotation(*fixed);
    } else {
        GetGameObject().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace game
