#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

// The decorative behaviours that levels put on their own objects, with the fields the
// level files set.
void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game
