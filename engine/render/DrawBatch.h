#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/render/InstanceData.h"

namespace engine {

class Material;
class Mesh;
class Texture;

// One draw call: a mesh drawn once per instance, all with the same material.
struct DrawBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // Resolved from the material; none draws plain colour.
    std::shared_ptr<Texture> texture;
    Color color;
    glm::vec4 tiling{1.0f, 1.0f, 0.0f, 0.0f};
    bool worldTextureSpace = false;
    bool receiveShadows = true;
    // A range of RenderFrame::instances.
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

}  // namespace engine
