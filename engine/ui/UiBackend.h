#pragma once

#include <cstddef>

#include <glm/vec2.hpp>

namespace engine {

class Log;
class SpriteLibrary;
class UiDrawList;

// Puts one frame's UI on the screen. The UI renderer makes the draw list; a backend
// only draws it.
class UiBackend {
public:
    virtual ~UiBackend() = default;

    // The window pixels the frame is drawn into.
    virtual glm::vec2 WindowSize() const = 0;
    // Called once per frame, also with an empty list.
    virtual void Draw(const UiDrawList& list, const SpriteLibrary& sprites, Log& log) = 0;
    // Draw calls the last Draw made; none where nothing is drawn.
    virtual std::size_t LastDrawCallCount() const { return 0; }
};

}  // namespace engine
