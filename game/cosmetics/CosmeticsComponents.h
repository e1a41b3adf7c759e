#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The design manager, for content files.
void RegisterCosmeticsComponents(engine::ComponentRegistry& registry);

}  // namespace game
