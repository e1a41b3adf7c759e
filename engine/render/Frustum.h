#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bounds.h"

namespace engine {

// The six planes of a view volume, for throwing out what cannot be seen.
class Frustum {
public:
    // From a view-projection matrix with clip depth -w..w.
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box is certainly outside (a box near a corner may pass).
    bool Intersects(const Bounds& bounds) const;

private:
    // Inside where dot(plane.xyz, point) + plane.w >= 0.
    std::array<glm::vec4, 6> _planes;
};

}  // namespace engine
