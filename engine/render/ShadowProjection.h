#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;

// Where the sun's shadow map looks: a box around the part of the camera's view that gets
// shadows. The box is sized by a sphere around that part, so it keeps its size as the
// camera turns, and it moves in whole texels, so shadow edges do not crawl.
class ShadowProjection {
public:
    // The light's view-projection matrix (clip depth -w..w) and the world size of a texel.
    struct Fit {
        glm::mat4 viewProjection{1.0f};
        float texelSize = 0.0f;
    };

    // `toLight` points at the sun; the map is `mapSize` texels square. Casters up to
    // `reachBehind` metres beyond the box towards the sun still cast into it.
    static Fit Around(const Camera& camera, const glm::vec3& toLight, float shadowDistance,
                      int mapSize, float reachBehind = 40.0f);
};

}  // namespace engine
