/*
 * Gives the engine's own name for the renderer's current quality.
 */
#include "app/overlay/QualityName.h"

#include "engine/render/Renderer.h"

namespace app {

std::string QualityName(const engine::Renderer& renderer) {
    return std::string(engine::QualityName(renderer.Quality().Current()));
}

}  // namespace app
