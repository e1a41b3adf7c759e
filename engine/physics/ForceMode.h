#pragma once

namespace engine {

// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force,           // newtons, over the next step: takes mass into account
    Acceleration,    // m/s², over the next step: ignores mass
    Impulse,         // newton-seconds, at once: takes mass into account
    VelocityChange,  // m/s, at once: ignores mass
};

}  // namespace engine
