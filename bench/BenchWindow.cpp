/*
 * Opens an SDL window with an OpenGL context and presents frames on it. Open acquires the video
 * subsystem, window and context in turn, and a failure releases whatever was already acquired. The
 * destructor releases all three in reverse order.
 */
#include "bench/BenchWindow.h"

#include <SDL.h>
#include "engine/gl/Gl.h"

#include "engine/gl/GlDefaultFramebuffer.h"

namespace bench {

std::unique_ptr<BenchWindow> BenchWindow::Open(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The same context the game's window asks for.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // Attributes apply to windows created afterwards, so they are set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("tossfall bench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Turns off the wait for vertical sync, which would otherwise tie frame times to the display's
    // refresh rate.
    SDL_GL_SetSwapInterval(0);
    int drawableWidth = 0;
    int drawableHeight = 0;
    // The drawable size is in pixels and can differ from the requested size on high-density
    // displays.
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    engine::GlDefaultFramebuffer::SetViewport(drawableWidth, drawableHeight);
    return std::unique_ptr<BenchWindow>(new BenchWindow(window, context));
}

BenchWindow::~BenchWindow() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BenchWindow::Present() {
    SDL_GL_SwapWindow(_window);
    // Swapping may return before the GPU has finished; waiting here charges its work to this
    // frame.
    glFinish();
    // The window's events are the game's business; here they only must not pile up.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace bench
