#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The window's own framebuffer, which the current context draws into when no other
// target is bound.
class GlDefaultFramebuffer {
public:
    static void SetViewport(int width, int height);
    // RGBA rows from the bottom up, of what has been drawn into the back buffer so far.
    static std::vector<std::uint8_t> ReadPixels(int width, int height);
};

}  // namespace engine
