#pragma once

#include <glm/vec3.hpp>

namespace engine {

// How the navigation mesh is baked: the agent it is baked for and the voxel size.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.9f;
    float maxSlopeDegrees = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    // Half size of the box searched around a point for the nearest place on the mesh:
    // generous, so that an agent dropped off the mesh or sent outside it still finds it.
    glm::vec3 searchExtents{50.0f, 20.0f, 50.0f};
};

}  // namespace engine
