#pragma once

namespace engine {

class ComponentRegistry;

// Makes the render components known to content files:
//   Camera         fieldOfView, near, far, clearColor
//   Light          color, intensity, shadowStrength, shadows, shadowDistance, ambient
//   MeshFilter     mesh: "box" | "sphere" | "capsule" | "cylinder" | "cone" | "plane"
//   MeshRenderer   material {"material": "Name"}, castShadows, receiveShadows, enabled,
//                  transparent, color
//   Sky            material, fogStart, fogEnd
//   ParticleBurst  count, speed, lifetime, color, gravity, size, spread, playOnEnable,
//                  shape: "cube" | "coin" | "quad"
//   CharacterRig   material, height, pose, celebration (without an animator), celebrationScale
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
