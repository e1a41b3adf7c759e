#pragma once

namespace engine {

class ComponentRegistry;

// Lets scene and template files declare Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider and MeshCollider. A Rigidbody's "constraints" is a list of words:
// FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, FreezeRotation, FreezeAll.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
