#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

// Builds the primitive meshes, and keeps one shared copy of each so that every box of a
// level is the same mesh (and batches into one draw). The renderer owns the shared set;
// changing a shared mesh changes every object that uses it.
class PrimitiveMeshes {
public:
    // A new, unshared mesh; None gives an empty one.
    static std::shared_ptr<Mesh> Build(PrimitiveShape shape);
    // The name content files use: "box", "sphere", "capsule", "cylinder", "cone", "plane".
    static std::string_view NameOf(PrimitiveShape shape);
    static std::optional<PrimitiveShape> FromName(std::string_view name);

    // Built on first use; none for None.
    const std::shared_ptr<Mesh>& Get(PrimitiveShape shape);

private:
    static constexpr std::size_t ShapeCount = 7;
    std::array<std::shared_ptr<Mesh>, ShapeCount> _shared;
};

}  // namespace engine
