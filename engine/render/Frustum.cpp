/*
 * Extracts six planes from a view-projection matrix and tests boxes against them, stopping at the
 * first plane that has the whole box behind it.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Rows of the matrix: each plane is w ± one clip coordinate.
    const glm::mat4 rows = glm::transpose(viewProjection);
    // In clip space, -w <= x gives row 3 + row 0 and x <= w gives row 3 - row 0; y and z follow
    // suit.
    _planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (glm::vec4& plane : _planes) {
        const float length = glm::length(glm::vec3(plane));
        // Scaling all four components keeps the sign Intersects() tests; a zero normal stays
        // undivided.
        if (length > 0.0f) {
            plane /= length;
        }
    }
}

bool Frustum::Intersects(const Bounds& bounds) const {
    if (bounds.IsEmpty()) {
        return false;
    }
    for (const glm::vec4& plane : _planes) {
        // The corner farthest along the plane's normal.
        const glm::vec3 corner(plane.x >= 0.0f ? bounds.max.x : bounds.min.x,
                               plane.y >= 0.0f ? bounds.max.y : bounds.min.y,
                               plane.z >= 0.0f ? bounds.max.z : bounds.min.z);
        if (glm::dot(glm::vec3(plane), corner) + plane.w < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
