/*
 * Makes HoverMarker available to content files with its three tuning fields; the rest pose and
 * elapsed time stay private to the run.
 */
#include "game/level/LevelComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/level/HoverMarker.h"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<HoverMarker>("HoverMarker")
        .Field("bobHeight", &HoverMarker::bobHeight)
        .Field("bobPeriod", &HoverMarker::bobPeriod)
        .Field("spinSpeed", &HoverMarker::spinSpeed);
}

}  // namespace game
