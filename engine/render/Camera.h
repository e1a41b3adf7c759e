#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// A perspective camera looking along its object's forward (+Z), +X to the right of the
// screen. The first enabled camera in the scene is the one the renderer draws from.
class Camera : public Component {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 300.0f;
    // Fills the screen where there is no sky.
    Color clearColor{0.47f, 0.72f, 0.93f, 1.0f};

    // For tweens and game code: fieldOfView through a getter and a setter.
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }

    // Width over height of the picture; the renderer sets it from its target every frame.
    float Aspect() const { return _aspect; }
    void SetAspect(float aspect) { _aspect = aspect > 0.0f ? aspect : 1.0f; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    // x, y in 0..1 from the bottom-left of the screen, z the distance in front of the
    // camera (negative behind it). For markers a UI pins over world objects.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

private:
    float _aspect = 720.0f / 1280.0f;
};

}  // namespace engine
