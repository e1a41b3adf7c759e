/*
 * Asks the runtime to keep an object alive unless its root belongs to the boot scene.
 */
#include "game/core/BootScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace game {

void KeepAcrossLevelLoads(engine::GameObject& object) {
    if (object.Root().OwnerScene().Name() != BootSceneName) {
        object.GetRuntime().KeepAlive(object);
    }
}

}  // namespace game
