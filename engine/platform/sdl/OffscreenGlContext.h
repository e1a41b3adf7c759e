#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A GL 3.3 core context with a hidden window of its own and no display needed (SDL's
// offscreen video driver over EGL): tests and tools render real frames with it and read
// the pixels back. Current from creation until destruction.
class OffscreenGlContext {
public:
    // None, with `error` saying why, when no such context can be made here.
    static std::unique_ptr<OffscreenGlContext> Create(int width, int height, std::string& error);
    ~OffscreenGlContext();

    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // RGBA rows from the bottom up, of what has been drawn so far.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    OffscreenGlContext(void* window, void* context, int width, int height)
        : _window(window), _context(context), _width(width), _height(height) {}

    void* _window;
    void* _context;
    int _width;
    int _height;
};

}  // namespace engine
