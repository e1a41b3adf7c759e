#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule: `height` is the total height, both caps included (never less than
// the diameter). The object's Y scale stretches the height, its larger X/Z scale the radius.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    float Radius() const { return radius; }
    void SetRadius(float newRadius);
    float Height() const { return height; }
    void SetHeight(float newHeight);

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
    BoundingBox FrameBounds(const Frame& frame) const override;
    void AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& vertices,
                              std::vector<std::uint32_t>& indices) const override;

private:
    struct Dimensions {
        float radius;
        float halfCylinder;
    };
    Dimensions Scaled(const glm::vec3& scale) const;
};

}  // namespace engine
