#include "game/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/BootScene.h"

namespace game {

void AdsManager::Awake() {
    if (myAdsManager) {
        // Silently: a level may carry its own copy for running on its own.
        SetEnabled(false);
        GetRuntime().Destroy(GetGameObject());
        return;
    }
    myAdsManager = engine::Handle<AdsManager>(this);
    KeepAcrossLevelLoads(GetGameObject());
}

}  // namespace game
