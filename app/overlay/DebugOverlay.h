#pragma once

#include "engine/core/FrameService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace engine {
class Platform;
class Runtime;
}  // namespace engine

namespace app {

// The debug overlay (--overlay, F3 in a window): the OverlayFigures in the UI's own text,
// in a corner above every screen. It takes no touches, so the game plays on under it.
// Its canvas lives in the permanent scene; it is built when first shown.
class DebugOverlay : public engine::FrameService {
public:
    // Above every screen of the game.
    static constexpr int SortOrder = 1000;
    // How often the numbers change: slow enough to read.
    static constexpr double RefreshSeconds = 0.5;
    static constexpr const char* TextName = "DebugOverlayText";

    explicit DebugOverlay(engine::Platform& platform) : _platform(platform) {}

    void SetShown(bool shown) { _shown = shown; }
    void Toggle() { _shown = !_shown; }
    bool IsShown() const { return _shown; }

    // After the frame, for the next one to draw: the frame's own draw calls are known then.
    void EndFrame(engine::Runtime& runtime) override;

private:
    void Build(engine::Runtime& runtime);

    engine::Platform& _platform;
    bool _shown = false;
    engine::Handle<engine::GameObject> _canvas;
    engine::Handle<engine::Text> _text;
    double _lastRefresh = -RefreshSeconds;
};

}  // namespace app
