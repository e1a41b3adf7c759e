#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/AnalyticsService.h"

namespace game {

// Wraps the game analytics service: one progression event per level start, completion
// and failure, named after the level's scene.
class AnalyticsManager : public engine::Component {
public:
    // The one instance; a later one removes its own object at creation.
    static inline engine::Handle<AnalyticsManager> myAnalyticsManager;

    void LevelStart(const std::string& level_name);
    void LevelComplete(const std::string& level_name);
    void LevelOver(const std::string& level_name);

protected:
    // Registers and initialises the analytics service.
    void Awake() override;

private:
    void Send(engine::ProgressionStatus status, const std::string& levelName);
};

}  // namespace game
