#include "app/host/Window.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/core/Runtime.h"

namespace app {

namespace {
// A long stall (a dragged window, a breakpoint) counts as one ordinary slow frame.
constexpr float LongestFrameSeconds = 0.1f;
constexpr int DefaultFrameRate = 60;
}  // namespace

Window::~Window() {
    if (_glContext != nullptr) {
        SDL_GL_DeleteContext(_glContext);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool Window::Open() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _error = SDL_GetError();
        return false;
    }
    _sdlStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // Portrait at the reference size, shrunk to fit the screen when it is smaller.
    float scale = 1.0f;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale =
            std::min({1.0f, usable.w * 0.95f / ReferenceWidth, usable.h * 0.95f / ReferenceHeight});
    }
    _window = SDL_CreateWindow("Tossfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(ReferenceWidth * scale),
                               static_cast<int>(ReferenceHeight * scale),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        _error = SDL_GetError();
        return false;
    }
    _glContext = SDL_GL_CreateContext(_window);
    if (_glContext == nullptr) {
        _error = SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    _lastFrameCounter = SDL_GetPerformanceCounter();
    return true;
}

float Window::WaitForNextFrame(int targetFrameRate) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Without a target of its own the game runs at the display rate of a phone.
    if (targetFrameRate <= 0) {
        targetFrameRate = DefaultFrameRate;
    }
    {
        const double frameSeconds = 1.0 / targetFrameRate;
        const double elapsed = (SDL_GetPerformanceCounter() - _lastFrameCounter) / frequency;
        if (elapsed < frameSeconds) {
            SDL_Delay(static_cast<std::uint32_t>((frameSeconds - elapsed) * 1000.0));
        }
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>((now - _lastFrameCounter) / frequency);
    _lastFrameCounter = now;
    return std::min(seconds, LongestFrameSeconds);
}

void Window::PollPlatformEvents(engine::Runtime& runtime) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _closeRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                runtime.SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                runtime.SendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    runtime.SendApplicationFocus(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    runtime.SendApplicationFocus(false);
                }
                break;
            default:
                break;
        }
    }
}

void Window::Render(engine::Runtime& /*runtime*/) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    glViewport(0, 0, width, height);
    // Until the scene is drawn: the sky's daytime blue.
    glClearColor(0.42f, 0.71f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::EndFrame(engine::Runtime& /*runtime*/) {
    SDL_GL_SwapWindow(_window);
}

bool Window::TakeScreenshot(const std::string& file) const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace app
