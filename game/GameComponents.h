#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Makes every game component known to scene and template files.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
