#include "app/host/Window.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <stb_image_write.h>

#include "engine/core/Runtime.h"
#include "engine/gl/GlDefaultFramebuffer.h"
#include "engine/gl/GlDialect.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/scene/SceneManager.h"

namespace app {

namespace {
// A long stall (a dragged window, a breakpoint) counts as one ordinary slow frame.
constexpr float LongestFrameSeconds = 0.1f;
constexpr int DefaultFrameRate = 60;
// One notch of a common wheel, as game code tuned for desktop mice expects it.
constexpr float WheelAxisPerNotch = 0.1f;
// Without a touch screen, the left mouse button is this finger.
constexpr int MouseFingerId = 0;

// The user picked SDL's video driver (SDL_VIDEODRIVER=offscreen for a test, say): the
// window goes wherever that driver puts it.
bool VideoDriverChosen() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver != nullptr && *driver != '\0';
}

// Where X11 and Wayland are the way to a screen, they announce themselves in the
// environment; elsewhere the platform always has one.
bool DisplayAnnounced() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
#else
    return true;
#endif
}

// SDL falls back to these when no real driver starts; nothing they draw is ever seen.
bool DrawsNowhere(const char* driver) {
    return driver != nullptr &&
           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

static_assert(Window::ReferenceWidth == engine::ScreenMapping::ReferenceWidth &&
              Window::ReferenceHeight == engine::ScreenMapping::ReferenceHeight);

// SDL's buttons in the order game code numbers them: left, right, middle, then the extras.
int GameButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return engine::Input::LeftButton;
        case SDL_BUTTON_RIGHT:
            return engine::Input::RightButton;
        case SDL_BUTTON_MIDDLE:
            return engine::Input::MiddleButton;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}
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
    // The left button is turned into a finger here, only where there is no touch screen;
    // SDL's own mouse-made fingers would count every press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!VideoDriverChosen() && !DisplayAnnounced()) {
        _noDisplay = true;
        _error = "DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _error = SDL_GetError();
        return false;
    }
    _sdlStarted = true;
    if (!VideoDriverChosen() && DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        _noDisplay = true;
        _error = std::string("SDL found only its ") + SDL_GetCurrentVideoDriver() + " driver";
        return false;
    }
    const engine::GlDialect::ContextVersion version = engine::GlDialect::Wanted();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        version.embedded ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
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
    return SecondsSinceLastFrame();
}

float Window::SecondsSinceLastFrame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>((now - _lastFrameCounter) / frequency);
    _lastFrameCounter = now;
    return std::min(seconds, LongestFrameSeconds);
}

void Window::PollPlatformEvents(engine::Runtime& runtime) {
    // The renderer clears and draws into this viewport later in the frame.
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    engine::GlDefaultFramebuffer::SetViewport(width, height);
    engine::Input* input = runtime.Service<engine::Input>();
    if (input == nullptr) {
        _faults.Error(runtime.GetLog(),
                      "Window: there is no input service; touches and the mouse are lost");
    }
    if (input != nullptr && SDL_GetNumTouchDevices() > 0) {
        input->MarkTouchSupported();
    }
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
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0 && _debugOverlayKey) {
                    _debugOverlayKey();
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    runtime.SendApplicationFocus(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    if (input != nullptr) {
                        ReleaseEverything(*input);
                    }
                    runtime.SendApplicationFocus(false);
                }
                break;
            default:
                if (input != nullptr) {
                    HandlePointerEvent(event, *input);
                }
                break;
        }
    }
}

void Window::HandlePointerEvent(const SDL_Event& event, engine::Input& input) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Off with the hint above; dropped anyway should a platform send them.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return;
            }
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(_window, &width, &height);
            const glm::vec2 at = ToReference(event.tfinger.x * width, event.tfinger.y * height);
            const int slot = FingerSlot(event.tfinger.touchId, event.tfinger.fingerId,
                                        event.type == SDL_FINGERDOWN);
            if (slot < 0) {
                return;
            }
            _fingers[static_cast<std::size_t>(slot)]->position = at;
            if (event.type == SDL_FINGERDOWN) {
                input.MarkTouchSupported();
                input.FingerDown(slot, at);
            } else if (event.type == SDL_FINGERMOTION) {
                input.FingerMove(slot, at);
            } else {
                input.FingerUp(slot, at);
                _fingers[static_cast<std::size_t>(slot)].reset();
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            // Mouse events made from touches still move the mouse, as on a phone; the
            // finger itself came as a finger event.
            const glm::vec2 at =
                ToReference(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.MouseMove(at);
            if (_mouseIsFinger && event.motion.which != SDL_TOUCH_MOUSEID) {
                _mouseFingerPosition = at;
                input.FingerMove(MouseFingerId, at);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = GameButton(event.button.button);
            if (button < 0) {
                return;
            }
            const glm::vec2 at =
                ToReference(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const bool press = event.type == SDL_MOUSEBUTTONDOWN;
            input.MouseMove(at);
            if (press) {
                input.MouseButtonDown(button);
                _heldButtons |= 1u << button;
            } else {
                input.MouseButtonUp(button);
                _heldButtons &= ~(1u << button);
            }
            if (button != engine::Input::LeftButton || event.button.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            if (press && !_mouseIsFinger && SDL_GetNumTouchDevices() == 0) {
                _mouseIsFinger = true;
                _mouseFingerPosition = at;
                input.FingerDown(MouseFingerId, at);
            } else if (!press && _mouseIsFinger) {
                _mouseIsFinger = false;
                input.FingerUp(MouseFingerId, at);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                      ? -event.wheel.preciseY
                                      : event.wheel.preciseY;
            input.MouseWheel(notches * WheelAxisPerNotch);
            return;
        }
        default:
            return;
    }
}

glm::vec2 Window::ToReference(float windowX, float windowY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    const engine::ScreenMapping mapping({static_cast<float>(width), static_cast<float>(height)});
    return mapping.ToReference({windowX, windowY});
}

int Window::FingerSlot(std::int64_t touchId, std::int64_t fingerId, bool add) {
    for (std::size_t slot = 0; slot < _fingers.size(); ++slot) {
        if (_fingers[slot] && _fingers[slot]->touchId == touchId &&
            _fingers[slot]->fingerId == fingerId) {
            return static_cast<int>(slot);
        }
    }
    if (!add) {
        return -1;
    }
    // The lowest free id, so that a lone finger is 0 again after a lift.
    std::size_t slot = 0;
    while (slot < _fingers.size() && _fingers[slot]) {
        ++slot;
    }
    if (slot == _fingers.size()) {
        _fingers.emplace_back();
    }
    _fingers[slot] = SdlFinger{touchId, fingerId, glm::vec2(0.0f)};
    return static_cast<int>(slot);
}

void Window::ReleaseEverything(engine::Input& input) {
    for (std::size_t slot = 0; slot < _fingers.size(); ++slot) {
        if (_fingers[slot]) {
            input.FingerCancel(static_cast<int>(slot), _fingers[slot]->position);
            _fingers[slot].reset();
        }
    }
    if (_mouseIsFinger) {
        _mouseIsFinger = false;
        input.FingerCancel(MouseFingerId, _mouseFingerPosition);
    }
    for (int button = 0; button < engine::Input::ButtonCount; ++button) {
        if ((_heldButtons & (1u << button)) != 0) {
            input.MouseButtonUp(button);
        }
    }
    _heldButtons = 0;
}

void Window::EndFrame(engine::Runtime& runtime) {
    // Nothing was drawn on a frame that built a scene: the last picture stays up.
    if (Scenes(runtime).FinishedLoadThisFrame()) {
        return;
    }
    SDL_GL_SwapWindow(_window);
}

bool Window::TakeScreenshot(const std::string& file) const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    const std::vector<std::uint8_t> pixels =
        engine::GlDefaultFramebuffer::ReadPixels(width, height);
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace app
