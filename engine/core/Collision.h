#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class GameObject;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// What a component learns about a first contact: the other object and the contact
// points, the first point first.
struct Collision {
    GameObject* other = nullptr;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
