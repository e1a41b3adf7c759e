#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` metres (before the object's scale), centred on `center`.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& newSize);

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
    BoundingBox FrameBounds(const Frame& frame) const override;
    void AppendFrameTriangles(const Frame& frame, std::vector<glm::vec3>& vertices,
                              std::vector<std::uint32_t>& indices) const override;

private:
    glm::vec3 HalfExtents(const glm::vec3& scale) const;
};

}  // namespace engine
