#pragma once

#include "engine/core/Color.h"
#include "engine/ui/FillMethod.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A rounded rectangle in a colour, optionally showing a sprite tinted by that colour,
// and optionally filled only in part (progress bars, cooldown rings). Lengths are in
// reference pixels. A fill amount of 0 draws nothing, but touches still land on the
// whole rectangle: what the player can press must not shrink with a bar.
class Image : public Graphic {
public:
    Sprite sprite;
    float cornerRadius = 0.0f;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Draws the sprite square, centred in the rectangle.
    bool fitSquare = false;
    // 0..1: how much darker the bottom edge is than the top, for a rounded, lit look.
    float shade = 0.0f;
    float borderWidth = 0.0f;
    Color borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A soft drop shadow below the shape.
    bool shadow = false;

    void Draw(UiDrawList& list, const UiDrawContext& context) const override;
};

}  // namespace engine
