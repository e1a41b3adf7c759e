/*
 * Sets the viewport and reads back pixels of framebuffer 0, which ReadPixels leaves bound for
 * reading.
 */
#include "engine/gl/GlDefaultFramebuffer.h"

#include "engine/gl/Gl.h"

namespace engine {

void GlDefaultFramebuffer::SetViewport(int width, int height) {
    glViewport(0, 0, width, height);
}

std::vector<std::uint8_t> GlDefaultFramebuffer::ReadPixels(int width, int height) {
    // Four bytes per pixel; the cast comes first so the product is not computed in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
