/*
 * Takes one frame from scene to backend: check the target, pass on a changed quality level, build
 * the frame, draw it. Frame times arrive separately and move the ladder, whose new level reaches
 * the backend with the next frame drawn.
 */
#include "engine/render/Renderer.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {}

Renderer::~Renderer() = default;

void Renderer::RecordFrameTime(float seconds, Log& log) {
    const QualityLevel before = _quality.Current();
    // Read before RecordFrame, because a step empties the window and the median would then be 0.
    const float typical = _quality.TypicalFrameSeconds();
    if (_quality.RecordFrame(seconds)) {
        log.Info(fmt::format("Renderer: quality {} -> {}: frames took {:.1f} ms",
                             QualityName(before), QualityName(_quality.Current()),
                             typical * 1000.0f));
    }
}

void Renderer::Render(Runtime& runtime) {
    if (runtime.GetTime().FrameCount() == _heldFrame) {
        return;
    }
    const std::optional<glm::ivec2> size = _backend->TargetSize();
    if (!size || size->x <= 0 || size->y <= 0) {
        // A minimised window: nothing to draw into.
        _frame.Clear();
        return;
    }
    // Comes before Build, which needs the shadow map size of the new level. The optional starts
    // empty, so the first drawn frame sends its level too.
    if (_qualityInBackend != _quality.Current()) {
        _qualityInBackend = _quality.Current();
        _backend->SetQuality(SettingsFor(*_qualityInBackend));
    }
    try {
        _builder.Build(runtime, size->x, size->y, _backend->ShadowMapSize(), _frame);
        _backend->Draw(_frame, runtime.GetLog());
    } catch (const std::exception& error) {
        runtime.GetLog().Error(fmt::format("render: frame skipped: {}", error.what()));
        _frame.Clear();
    }
}

}  // namespace engine
