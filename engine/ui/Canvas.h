#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// The root of a screen of UI. Everything below its object is laid out in the 720×1280
// reference screen and drawn over the 3D scene, canvases with a higher sort order on
// top. A canvas that is disabled, or on a hidden object, or inside such a canvas, is
// neither drawn nor touched; its objects keep their own state meanwhile.
class Canvas : public Component {
public:
    static constexpr float ReferenceWidth = 720.0f;
    static constexpr float ReferenceHeight = 1280.0f;

    int sortOrder = 0;

    static UiRect ReferenceRect() { return {{0.0f, 0.0f}, {ReferenceWidth, ReferenceHeight}}; }

    bool IsShown() const;
    // The nearest canvas above this one, or none for a root canvas.
    Canvas* ParentCanvas() const;
};

}  // namespace engine
