#include "engine/render/Renderer.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Runtime.h"

namespace engine {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {}

Renderer::~Renderer() = default;

void Renderer::Render(Runtime& runtime) {
    const std::optional<glm::ivec2> size = _backend->TargetSize();
    if (!size || size->x <= 0 || size->y <= 0) {
        // A minimised window: nothing to draw into.
        _frame.Clear();
        return;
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
