#include "game/GameComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/camera/CameraFollow.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ThirdPartyManager.h"
#include "game/ui/UIManager.h"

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
    registry.Register<SaveManager>("SaveManager");

    // Services.
    registry.Register<ThirdPartyManager>("ThirdPartyManager");
    registry.Register<AnalyticsManager>("AnalyticsManager");
    registry.Register<AdsManager>("AdsManager");

    // Named by the game manager; their own fields come with them.
    registry.Register<UIManager>("UIManager");
    registry.Register<DesignManager>("DesignManager");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<ThrowbableObject>("ThrowbableObject");
}

}  // namespace game
