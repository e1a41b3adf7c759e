/*
 * Turns an image's settings into one shape for the draw list, with lengths scaled from reference
 * to window pixels and colours passed through the element's tint.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
constexpr float ShadowBlur = 10.0f;
constexpr float ShadowDrop = 6.0f;
constexpr float ShadowAlpha = 0.35f;
}  // namespace

void Image::Draw(UiDrawList& list, const UiDrawContext& context) const {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) {
        return;
    }
    UiShape shape;
    shape.rect = context.rect;
    if (fitSquare && !sprite.Empty()) {
        const glm::vec2 size = context.rect.Size();
        // A 200 by 100 rectangle gives a square of side 100 around the same centre.
        const float side = std::min(size.x, size.y);
        const glm::vec2 half(side * 0.5f);
        shape.rect = {context.rect.Center() - half, context.rect.Center() + half};
    }
    shape.color = context.tint.Apply(color);
    // A shade of 0.25 leaves the bottom 75% of the colour's red, green and blue.
    const float keep = 1.0f - std::clamp(shade, 0.0f, 1.0f);
    shape.bottomColor =
        context.tint.Apply({color.r * keep, color.g * keep, color.b * keep, color.a});
    shape.sprite = sprite.name;
    shape.cornerRadius = cornerRadius * context.scale;
    shape.fillMethod = fillMethod;
    shape.fillAmount = fill;
    shape.borderWidth = borderWidth * context.scale;
    shape.borderColor = context.tint.Apply(borderColor);
    if (shadow) {
        shape.shadowBlur = ShadowBlur * context.scale;
        shape.shadowOffset = {0.0f, ShadowDrop * context.scale};
        // The shadow fades along with the image: at half opacity its alpha is 0.35 * 0.5 = 0.175.
        shape.shadowColor = {0.0f, 0.0f, 0.0f, ShadowAlpha * color.a * context.tint.alpha};
    }
    list.Add(std::string(context.object), std::move(shape));
}

}  // namespace engine
