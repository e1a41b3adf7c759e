#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The UI manager and every screen, for content files.
void RegisterScreenComponents(engine::ComponentRegistry& registry);

}  // namespace game
