#pragma once

namespace engine {

// What a piece of a frame's work is spent on, as the debug overlay sums it up. Component
// hooks, routines and scene completions are the game's; each service says what its own
// calls are.
enum class FrameCost {
    Game,
    Physics,
    Navigation,
    Rendering,
};

}  // namespace engine
