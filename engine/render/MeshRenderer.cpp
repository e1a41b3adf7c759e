#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::Filter() {
    // Looked up again only after the filter is gone (or was never there).
    if (!_filter) {
        _filter = Handle<MeshFilter>(GetGameObject().GetComponent<MeshFilter>());
    }
    return _filter.Get();
}

}  // namespace engine
