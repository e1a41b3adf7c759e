#pragma once

#include <string>

namespace engine {
class Renderer;
}

namespace app {

// The rendering quality as the debug overlay names it. The renderer draws at one quality
// for now, its best; when it can step down, this reads its level instead.
std::string QualityName(const engine::Renderer& renderer);

}  // namespace app
