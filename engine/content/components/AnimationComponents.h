#pragma once

namespace engine {

class ComponentRegistry;

// Declares the animation components that scene and template files may name:
//   { "type": "Animator", "controller": { "animator": "Character" }, "speed": 1 }
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
