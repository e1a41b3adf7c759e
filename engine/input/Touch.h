#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Where a finger is in its life. Began and Ended (or Canceled) each last exactly one
// frame, so a short tap is never missed.
enum class TouchPhase {
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

// One finger on the screen this frame. Positions are reference pixels (720×1280),
// origin bottom-left, y up.
struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 position{0.0f};
    // Since the previous frame; zero on Began.
    glm::vec2 deltaPosition{0.0f};
};

}  // namespace engine
