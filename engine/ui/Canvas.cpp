/*
 * Walks up the object tree to find the enclosing canvas, so that a canvas counts as shown only
 * while it and every canvas around it are active.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    const Canvas* parent = ParentCanvas();
    return parent == nullptr || parent->IsShown();
}

Canvas* Canvas::ParentCanvas() const {
    for (GameObject* object = GetGameObject().Parent(); object != nullptr;
         object = object->Parent()) {
        if (auto* canvas = object->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace engine
