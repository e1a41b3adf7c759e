#pragma once

namespace engine {

// What the crowd needs to know of one agent.
struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;

    bool operator==(const NavAgentParams&) const = default;
};

}  // namespace engine
