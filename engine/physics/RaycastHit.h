#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;

// Where a ray met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Metres from the ray's origin.
    float distance = 0.0f;
    // The body's object: the Rigidbody's object, or the collider's own for static geometry.
    GameObject* object = nullptr;
    Collider* collider = nullptr;
};

}  // namespace engine
