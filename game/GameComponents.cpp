/*
 * Registers the two core managers itself and passes the same registry to one function per game
 * area for the rest. Each Register call ties a type to the name content uses for it, and each
 * Field call ties an authored name to a member, so a string changed here no longer matches content
 * that uses the old one.
 */
#include "game/GameComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/camera/CameraComponents.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/CosmeticsComponents.h"
#include "game/enemies/EnemyComponents.h"
#include "game/level/LevelComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/ui/ScreenComponents.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Game flow and persistence.
    registry.Register<GameManager>("GameManager")
        .Field("isTesting", &GameManager::isTesting)
        .Field("SystemPrefabs", &GameManager::SystemPrefabs)
        .Field("totalLevels", &GameManager::totalLevels)
        .Field("testSceneName", &GameManager::testSceneName)
        .Field("levelPrefix", &GameManager::levelPrefix)
        .Field("PlayerPrefab", &GameManager::PlayerPrefab)
        .Field("CameraPrefab", &GameManager::CameraPrefab);
    // Registered by name alone: no authored fields are declared for it.
    registry.Register<SaveManager>("SaveManager");

    RegisterServicesComponents(registry);

    // Named by the game manager; their own fields come with them.
    RegisterPlayerComponents(registry);
    RegisterCameraComponents(registry);
    RegisterCosmeticsComponents(registry);
    RegisterScreenComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterLevelComponents(registry);
}

}  // namespace game
