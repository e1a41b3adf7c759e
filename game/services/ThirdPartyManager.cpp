#include "game/services/ThirdPartyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/BootScene.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void ThirdPartyManager::Awake() {
    if (Instance) {
        // Silently: a level may carry its own copy for running on its own.
        SetEnabled(false);
        GetRuntime().Destroy(GetGameObject());
        return;
    }
    Instance = engine::Handle<ThirdPartyManager>(this);
    KeepAcrossLevelLoads(GetGameObject());
}

void ThirdPartyManager::AnalyticsLevelStart(const std::string& levelName) {
    if (AnalyticsManager* analytics = AnalyticsManager::myAnalyticsManager.Get()) {
        analytics->LevelStart(levelName);
    }
}

void ThirdPartyManager::AnalyticsLevelCompleted(const std::string& levelName) {
    if (AnalyticsManager* analytics = AnalyticsManager::myAnalyticsManager.Get()) {
        analytics->LevelComplete(levelName);
    }
}

void ThirdPartyManager::AnalyticsLevelFailed(const std::string& levelName) {
    if (AnalyticsManager* analytics = AnalyticsManager::myAnalyticsManager.Get()) {
        analytics->LevelOver(levelName);
    }
}

void ThirdPartyManager::StartReviewCoroutine() {
    GetRuntime().GetLog().Info("ThirdPartyManager: store review requested");
}

}  // namespace game
