#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The window that SDL's current GL context draws into.
class SdlCurrentWindow {
public:
    // In pixels; zero without a current window.
    static glm::vec2 DrawableSize();
};

}  // namespace engine
