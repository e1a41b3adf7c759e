#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

// A way out of a state: taken on the first evaluation where every condition holds and
// the exit time, if any, has been reached.
struct AnimatorTransition {
    // The source state's name, or AnyState for a transition checked from every state.
    static constexpr const char* AnyState = "any";

    std::string from;
    std::string to;
    // With from AnyState: states it is never taken from.
    std::vector<std::string> except;
    std::vector<AnimatorCondition> conditions;
    // Normalised time of the source state (1 = played once) before which the transition
    // waits; none means it may fire at any moment.
    std::optional<float> exitTime;
    // Seconds of cross-fade from the old state to the new one; zero cuts at once.
    float duration = 0.0f;
    // With from AnyState: whether it may fire into the state the animator is already in,
    // restarting it. Without this an any-state transition never targets the current state.
    bool toSelf = false;
};

}  // namespace engine
