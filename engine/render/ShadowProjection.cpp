/*
 * Fits an orthographic light view around the part of the camera's view that gets shadows. It wraps
 * that slice in a sphere, snaps the sphere's centre to the shadow map's texels and sets the
 * light's box around it. The result is the light's combined matrix and the world size of one
 * texel.
 */
#include "engine/render/ShadowProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

ShadowProjection::Fit ShadowProjection::Around(const Camera& camera, const glm::vec3& toLight,
                                               float shadowDistance, int mapSize,
                                               float reachBehind) {
    const GameObject& object = camera.GetGameObject();
    const glm::vec3 eye = object.Position();
    const glm::vec3 forward = object.Forward();
    const float nearDepth = std::max(camera.nearClip, 0.01f);
    const float farDepth = std::clamp(shadowDistance, nearDepth + 0.1f, camera.farClip);

    // The smallest sphere through the slice's corners has its centre on the view axis.
    const float tanHalf =
        std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float diagonal = tanHalf * std::sqrt(1.0f + camera.Aspect() * camera.Aspect());
    const float nearReach = nearDepth * diagonal;
    const float farReach = farDepth * diagonal;
    // Distance along the axis where near and far corners are equally far.
    float centerDepth = (farDepth * farDepth + farReach * farReach - nearDepth * nearDepth -
                         nearReach * nearReach) /
                        (2.0f * (farDepth - nearDepth));
    // In a wide view the equal-distance point lies past the slice: 90° at aspect 1, near 1 and far
    // 10 give 16.5. Clamped to 10, the sphere sits on the far plane with radius 14.1 and still
    // holds the near corners.
    centerDepth = std::clamp(centerDepth, nearDepth, farDepth);
    const float radius =
        std::sqrt((farDepth - centerDepth) * (farDepth - centerDepth) + farReach * farReach);

    const glm::vec3 direction = glm::normalize(toLight);
    // lookAt breaks down when up is parallel to the view, so a nearly vertical light uses Z.
    const glm::vec3 up =
        std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 center = eye + forward * centerDepth;

    // Snap the centre to the texel grid as the light sees it.
    const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    // Looking from the origin makes this a pure rotation, so the grid does not move with the
    // camera; otherwise shadow edges would shimmer.
    const glm::mat4 lightRotation = glm::lookAt(glm::vec3(0.0f), -direction, up);
    glm::vec3 lightSpace = glm::vec3(lightRotation * glm::vec4(center, 1.0f));
    lightSpace.x = std::floor(lightSpace.x / texel) * texel;
    lightSpace.y = std::floor(lightSpace.y / texel) * texel;
    center = glm::vec3(glm::inverse(lightRotation) * glm::vec4(lightSpace, 1.0f));

    // Radius 20 and reachBehind 50 put the eye 70 from the centre, with depth running 0 to 90: the
    // first 50 for casters outside the sphere, the last 40 for the sphere.
    const glm::vec3 lightEye = center + direction * (radius + reachBehind);
    const glm::mat4 view = glm::lookAt(lightEye, center, up);
    const glm::mat4 projection =
        glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + reachBehind);
    return {projection * view, texel};
}

}  // namespace engine
