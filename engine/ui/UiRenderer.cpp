/*
 * Rebuilds the UI draw list each frame and passes it to the backend along with the sprite library.
 * Elements come from a UiFrame, and their enabled graphics append commands in window coordinates.
 * The finished list is then searched for sprite names the library lacks: those known to the 3D
 * renderer are copied in, and the rest are reported. The list stays in place until the next
 * Render, which is what LastFrame returns.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenMapping.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFrame.h"

namespace engine {

namespace {
// Reference pixels (y up) to window pixels (y down).
UiRect ToWindow(const ScreenMapping& mapping, const UiRect& rect) {
    // Turning y over swaps which corner is the upper one, so min and max are sorted again per
    // axis; Quad would drop a rectangle whose min exceeds its max.
    const glm::vec2 a = mapping.ToWindow(rect.min);
    const glm::vec2 b = mapping.ToWindow(rect.max);
    return {glm::min(a, b), glm::max(a, b)};
}
}  // namespace

UiRenderer::UiRenderer(std::unique_ptr<UiBackend> backend) : _backend(std::move(backend)) {}

void UiRenderer::Render(Runtime& runtime) {
    _list.Clear();
    const glm::vec2 window = _backend->WindowSize();
    // Written as a negation so that a NaN size also counts as no area.
    if (!(window.x > 0.0f && window.y > 0.0f)) {
        // Nothing will be seen: laying out every canvas would cost a walk of all the
        // components each frame, for no one.
        _backend->Draw(_list, _sprites, runtime.GetLog());
        return;
    }
    const ScreenMapping mapping(window);
    const UiFrame frame = UiFrame::Collect(runtime);
    for (const UiElement& element : frame.Elements()) {
        UiDrawContext context;
        context.object = element.object->Name();
        context.rect = ToWindow(mapping, element.DrawRect());
        context.scale = mapping.Scale() * element.drawScale;
        context.tint = element.tint;
        for (const Graphic* graphic : element.object->GetComponents<Graphic>()) {
            if (graphic->Enabled()) {
                graphic->Draw(_list, context);
            }
        }
    }
    // Adoption comes first, so that only names still missing afterwards are reported, and both
    // come before drawing, so that an adopted sprite shows in this same frame.
    AdoptTextures(runtime);
    ReportUnknownSprites(runtime);
    // On the held frame only the backend call is left out; the list and the sprites are already up
    // to date.
    if (runtime.GetTime().FrameCount() != _heldFrame) {
        _backend->Draw(_list, _sprites, runtime.GetLog());
    }
}

void UiRenderer::AdoptTextures(Runtime& runtime) {
    Renderer* renderer = runtime.Service<Renderer>();
    if (renderer == nullptr) {
        return;
    }
    for (const UiDrawCommand& command : _list.Commands()) {
        const UiShape* shape = command.Shape();
        // Names already in the library are skipped, so a texture is copied once and not on every
        // frame that uses it.
        if (shape == nullptr || shape->sprite.empty() || _sprites.Has(shape->sprite) ||
            !renderer->Textures().Has(shape->sprite)) {
            continue;
        }
        std::shared_ptr<Texture> texture = renderer->Textures().Find(shape->sprite);
        if (texture == nullptr) {
            continue;
        }
        // Texture rows run bottom-up, sprite rows top-down.
        SpriteImage image;
        image.width = texture->Width();
        image.height = texture->Height();
        // Four values per pixel; widening before multiplying keeps the sizes and offsets out of
        // int arithmetic.
        const std::size_t row = static_cast<std::size_t>(image.width) * 4;
        image.rgba.resize(row * image.height);
        // Turns the rows over: with a height of 3, row 0 goes to 2, row 1 stays and row 2 goes to
        // 0.
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(
                texture->Pixels().begin() + static_cast<std::ptrdiff_t>(row * y), row,
                image.rgba.begin() + static_cast<std::ptrdiff_t>(row * (image.height - 1 - y)));
        }
        _sprites.Add(shape->sprite, std::move(image));
    }
}

void UiRenderer::ReportUnknownSprites(Runtime& runtime) {
    for (const UiDrawCommand& command : _list.Commands()) {
        const UiShape* shape = command.Shape();
        // IsFirst is asked last, so it only ever sees names that are really missing.
        if (shape == nullptr || shape->sprite.empty() || _sprites.Has(shape->sprite) ||
            !_unknownSprites.IsFirst(shape->sprite)) {
            continue;
        }
        runtime.GetLog().Error(
            fmt::format("UI: there is no sprite '{}' (image '{}'); it shows its colour only",
                        shape->sprite, command.object));
    }
}

}  // namespace engine
