#pragma once

#include <vector>

#include "engine/nav/NavGeometry.h"

namespace engine {

class Scene;

// The geometry a level's navigation is baked from: every static, solid collider that is
// enabled on an active object. Bodies (even kinematic ones) and triggers move or let
// things through, so they are left out.
class LevelGeometry {
public:
    static NavGeometry Gather(const std::vector<Scene*>& scenes);
};

}  // namespace engine
