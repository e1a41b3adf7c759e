/*
 * Sends level progress to the engine's analytics service as progression events. The first instance
 * to wake takes the static handle, initialises the service and survives level loads. The three
 * level calls differ only in the status they hand to Send, which looks the service up on each call
 * and does nothing when there is none.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/BootScene.h"

namespace game {

void AnalyticsManager::Awake() {
    if (myAnalyticsManager) {
        // Leaving before the registration below keeps the handle on the first instance and spares
        // the service a second Initialize.
        SetEnabled(false);
        GetRuntime().Destroy(GetGameObject());
        return;
    }
    myAnalyticsManager = engine::Handle<AnalyticsManager>(this);
    if (auto* service = GetRuntime().Service<engine::AnalyticsService>()) {
        service->Initialize();
    } else {
        GetRuntime().GetLog().Warning(
            "AnalyticsManager: there is no analytics service; progression events are dropped");
    }
    KeepAcrossLevelLoads(GetGameObject());
}

void AnalyticsManager::LevelStart(const std::string& level_name) {
    Send(engine::ProgressionStatus::Start, level_name);
}

void AnalyticsManager::LevelComplete(const std::string& level_name) {
    Send(engine::ProgressionStatus::Complete, level_name);
}

void AnalyticsManager::LevelOver(const std::string& level_name) {
    Send(engine::ProgressionStatus::Fail, level_name);
}

void AnalyticsManager::Send(engine::ProgressionStatus status, const std::string& levelName) {
    if (auto* service = GetRuntime().Service<engine::AnalyticsService>()) {
        service->SendProgressionEvent(status, levelName);
    }
}

}  // namespace game
