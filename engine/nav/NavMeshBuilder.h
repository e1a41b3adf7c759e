#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

// Bakes triangles into a navigation mesh with Recast: voxelise, keep the floor an agent
// can stand and walk on, shrink it by the agent radius, and turn it into polygons.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(const NavMeshSettings& settings) : _settings(settings) {}

    // None, with the reason in `error`, when nothing is walkable, a step fails, or the
    // geometry lies beyond NavLimits (coordinates, grid cells).
    std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, std::string& error) const;

    // Cells (width times depth) of the voxel grid over the box at `cellSize`, as Recast
    // sizes it; a double, so that a box far beyond the limits cannot overflow.
    static double GridCells(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float cellSize);

private:
    NavMeshSettings _settings;
};

}  // namespace engine
