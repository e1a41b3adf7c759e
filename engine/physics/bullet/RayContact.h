#pragma once

#include <glm/vec3.hpp>

namespace engine {

class PhysicsBody;

// Where a ray first meets a body.
struct RayContact {
    PhysicsBody* body = nullptr;
    glm::vec3 point{0.0f};
    // Normalised.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Of the way from the ray's start to its end.
    float fraction = 0.0f;
    // Bullet's child index for compounds, as PhysicsBody::PartAt takes it.
    int childIndex = -1;
};

}  // namespace engine
