#pragma once

#include <memory>
#include <string>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

// Bakes triangles into a navigation mesh with Recast: voxelise, keep the floor an agent
// can stand and walk on, shrink it by the agent radius, and turn it into polygons.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(const NavMeshSettings& settings) : _settings(settings) {}

    // None, with the reason in `error`, when nothing is walkable or a step fails.
    std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, std::string& error) const;

private:
    NavMeshSettings _settings;
};

}  // namespace engine
