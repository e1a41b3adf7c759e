/*
 * Asks SDL for the window of the current GL context and returns its drawable size as floats for
 * glm.
 */
#include "engine/platform/sdl/SdlCurrentWindow.h"

#include <SDL.h>

namespace engine {

glm::vec2 SdlCurrentWindow::DrawableSize() {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
