/*
 * Builds three perpendicular axes around the forward direction and turns them into a quaternion.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "game/player/LookRotation.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace game {

std::optional<glm::quat> LookRotation(glm::vec3 forward, glm::vec3 up) {
    constexpr float kTiny = 1e-6f;
    if (glm::length(forward) < kTiny) {
        return std::nullopt;
    }
    const glm::vec3 z = glm::normalize(forward);
    const glm::vec3 side = glm::cross(up, z);
    // An up that is zero or parallel to forward gives no side axis to normalize; FreezeRotation
    // passes one vector as both.
    if (glm::length(side) < kTiny) {
        return glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), z);
    }
    const glm::vec3 x = glm::normalize(side);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace game
