#pragma once

#include <vector>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class Scene;

// The geometry a level's navigation is baked from: every static, solid collider that is
// enabled on an active object. Bodies (even kinematic ones) and triggers move or let
// things through, so they are left out.
class LevelGeometry {
public:
    // Throws a LocatedError naming the scene's file and the object when a collider lies
    // beyond NavLimits::MaxCoordinate, or makes the voxel grid of a bake with these
    // settings larger than NavLimits::MaxGridCells: such a level is refused
    // before the bake, which would crash or exhaust memory on it.
    static NavGeometry Gather(const std::vector<Scene*>& scenes, const NavMeshSettings& settings);
};

}  // namespace engine
