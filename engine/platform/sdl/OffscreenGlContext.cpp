/*
 * Opens SDL's offscreen driver, a hidden window and a GL context, each needing the one before, and
 * takes them down in reverse. A step that fails undoes the earlier ones and returns null with
 * SDL's message.
 */
#include "engine/platform/sdl/OffscreenGlContext.h"

#include <SDL.h>

#include "engine/gl/GlDefaultFramebuffer.h"

namespace engine {

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create(int width, int height,
                                                               std::string& error) {
    // A driver of its own: it needs no display, and leaves the host's choice alone.
    if (SDL_VideoInit("offscreen") != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL applies these to windows and contexts made afterwards, so they must come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        // The message is copied before the clean-up, whose own SDL calls could replace it.
        error = SDL_GetError();
        SDL_VideoQuit();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_VideoQuit();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    GlDefaultFramebuffer::SetViewport(width, height);
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<OffscreenGlContext>(
        new OffscreenGlContext(window, context, width, height));
}

OffscreenGlContext::~OffscreenGlContext() {
    // The context goes before the window it was made for, and the driver last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_VideoQuit();
}

std::vector<std::uint8_t> OffscreenGlContext::ReadPixels() const {
    return GlDefaultFramebuffer::ReadPixels(_width, _height);
}

}  // namespace engine
