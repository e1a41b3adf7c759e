#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

// Which mesh an object shows: a mesh given in code, or else one of the built-in shapes
// (content files name a shape; the renderer draws its shared copy, so that all boxes
// batch together).
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    PrimitiveShape primitive = PrimitiveShape::None;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> newMesh) { mesh = std::move(newMesh); }
};

}  // namespace engine
