#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` metres around `center`; the object's largest scale axis scales it.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    float Radius() const { return radius; }
    void SetRadius(float newRadius);

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
    BoundingBox FrameBounds(const Frame& frame) const override;
    void AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& vertices,
                              std::vector<std::uint32_t>& indices) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;
};

}  // namespace engine
