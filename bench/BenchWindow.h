#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace bench {

// A real window with an OpenGL 3.3 core context, on whatever video driver SDL picks (X11
// under xvfb-run), for figures that include presenting each frame as the game does.
// Current from creation until destruction.
class BenchWindow {
public:
    // None, with `error` saying why, when no window can be opened here.
    static std::unique_ptr<BenchWindow> Open(int width, int height, std::string& error);
    ~BenchWindow();

    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // Shows the frame drawn, and waits until the GPU is done with it.
    void Present();

private:
    BenchWindow(SDL_Window* window, void* context) : _window(window), _context(context) {}

    SDL_Window* _window;
    void* _context;
};

}  // namespace bench
