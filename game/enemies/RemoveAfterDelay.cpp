/*
 * Books the object's removal with the runtime at start, so no Update counts down.
 */
#include "game/enemies/RemoveAfterDelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void RemoveAfterDelay::Start() {
    GetRuntime().Destroy(GetGameObject(), seconds);
}

}  // namespace game
