#pragma once

#include <string>

namespace engine {

// One pose clip of a controller. The renderer poses the rig from the state's name and
// how far into the clip the animator is; the controller only needs its timing.
struct AnimatorState {
    std::string name;
    // Seconds the clip takes at speed 1; more than zero.
    float length = 1.0f;
    // A looping clip starts over; a one-shot clip holds its last pose.
    bool loop = false;
    // Multiplies the animator's clock while in this state; zero or more.
    float speed = 1.0f;
};

}  // namespace engine
