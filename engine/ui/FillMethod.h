#pragma once

namespace engine {

// How an image shows a fill amount below 1.
enum class FillMethod {
    Horizontal,  // from the left edge to the right
    Vertical,    // from the bottom edge up
    Radial,      // clockwise from twelve o'clock
};

}  // namespace engine
