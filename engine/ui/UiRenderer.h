#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FrameService.h"
#include "engine/core/LogOnce.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBackend.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Runtime;

// Draws the shown canvases over the 3D scene at frame step 9. It lays the reference
// screen into the window (scaled to fit, centred; see ScreenMapping), asks every
// enabled graphic of every shown element for its draw commands, and hands the list to
// its backend: GL in a window, NullUiBackend headless. A backend whose window has no
// area gets an empty list and nothing is laid out. Add it after the 3D renderer.
// Sprites are looked up in its library (the icons), then among the 3D renderer's
// named textures.
class UiRenderer : public FrameService {
public:
    explicit UiRenderer(std::unique_ptr<UiBackend> backend);

    void Render(Runtime& runtime) override;
    FrameCost Cost() const override { return FrameCost::Rendering; }

    // Lays the canvases out but draws nothing on that frame (see Renderer).
    void HoldPictureOnFrame(std::int64_t frame) { _heldFrame = frame; }

    SpriteLibrary& Sprites() { return _sprites; }
    UiBackend& Backend() { return *_backend; }
    const UiDrawList& LastFrame() const { return _list; }

private:
    // A sprite name that is no icon may name one of the 3D renderer's textures.
    void AdoptTextures(Runtime& runtime);
    void ReportUnknownSprites(Runtime& runtime);

    std::unique_ptr<UiBackend> _backend;
    SpriteLibrary _sprites;
    UiDrawList _list;
    LogOnce _unknownSprites;
    std::int64_t _heldFrame = -1;
};

}  // namespace engine
