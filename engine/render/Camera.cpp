/*
 * Derives the view and projection matrices from the object's pose and the clip settings, afresh on
 * each call, and uses both to map a world point to the screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    const GameObject& object = GetGameObject();
    const glm::vec3 eye = object.Position();
    // Left-handed: the world's +Z forward and +X right land on the screen as expected.
    return glm::lookAtLH(eye, eye + object.Forward(), object.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    // The projection divides by far minus near, so far has to stay above near.
    const float nearPlane = std::max(nearClip, 0.001f);
    const float farPlane = std::max(farClip, nearPlane + 0.01f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), _aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // In the camera's own plane w is 0, and a tiny value keeps the division finite.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

}  // namespace engine
