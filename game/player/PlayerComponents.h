#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

// The player, the throwables, the view cone and the small level behaviours, with the
// fields that templates and levels set.
void RegisterPlayerComponents(engine::ComponentRegistry& registry);

}  // namespace game
