#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Enemies, groups, the enemy manager, the boss and its minions, as content files name them.
void RegisterEnemyComponents(engine::ComponentRegistry& registry);

}  // namespace game
