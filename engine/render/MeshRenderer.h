#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

// Draws the MeshFilter of its object with a shared material. `enabled` is the switch
// content files and game code flip; the component's own enabled state hides it as well.
class MeshRenderer : public Component {
public:
    bool enabled = true;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn after the opaque scene, back to front, blended. A material whose main colour
    // has alpha below 1 is transparent too.
    bool transparent = false;
    // Multiplies the material's colour for this object only; objects that differ only in
    // tint still batch together.
    Color color;

    bool IsVisible() const { return enabled && IsActiveAndEnabled(); }
    bool IsTransparent() const {
        return transparent || color.a < 1.0f || (material && material->IsTransparent());
    }
    // The MeshFilter on the same object, or none.
    MeshFilter* Filter();

private:
    Handle<MeshFilter> _filter;
};

}  // namespace engine
