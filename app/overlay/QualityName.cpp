#include "app/overlay/QualityName.h"

#include "engine/render/Renderer.h"

namespace app {

std::string QualityName(const engine::Renderer& /*renderer*/) {
    return "high";
}

}  // namespace app
