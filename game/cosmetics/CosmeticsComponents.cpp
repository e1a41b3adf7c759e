/*
 * Ties the name "DesignManager" and a set of field names to the class and its members in the
 * registry it is given.
 */
#include "game/cosmetics/CosmeticsComponents.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/MaterialAsset.h"
#include "game/cosmetics/DesignManager.h"

namespace game {

void RegisterCosmeticsComponents(engine::ComponentRegistry& registry) {
    // The strings are independent of the C++ identifiers: renaming a member leaves the registered
    // name as it was, while editing a string changes the name the registry knows the field by.
    registry.Register<DesignManager>("DesignManager")
        .Field("_playerTextures", &DesignManager::_playerTextures)
        .Field("_celebrationAnimations", &DesignManager::_celebrationAnimations)
        .Field("_enemyTextures", &DesignManager::_enemyTextures)
        .Field("_dummyMaterial", &DesignManager::_dummyMaterial)
        .Field("_playerMaterial", &DesignManager::_playerMaterial)
        .Field("_enemyMaterial", &DesignManager::_enemyMaterial)
        .Field("_dummyAnimator", &DesignManager::_dummyAnimator)
        .Field("_skyboxMaterial", &DesignManager::_skyboxMaterial)
        .Field("horizonColors", &DesignManager::horizonColors)
        .Field("bottomColors", &DesignManager::bottomColors);
}

}  // namespace game
