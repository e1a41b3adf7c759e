#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTint.h"

namespace engine {

class UiDrawList;

// Where and how a graphic is drawn this frame.
struct UiDrawContext {
    std::string_view object;
    // Window pixels, y down.
    UiRect rect;
    // Window pixels per reference pixel.
    float scale = 1.0f;
    UiTint tint;
};

// Something a canvas draws on its element's rectangle: an image or a text. A disabled
// graphic is not drawn. A raycast target takes touches on its rectangle, which stops
// them reaching what lies below; the nearest button above it gets the press.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    virtual void Draw(UiDrawList& list, const UiDrawContext& context) const = 0;
};

}  // namespace engine
