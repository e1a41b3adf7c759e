#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The camera rig and its zoom, for content files.
void RegisterCameraComponents(engine::ComponentRegistry& registry);

}  // namespace game
