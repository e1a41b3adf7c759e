#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {
class Input;
}

namespace app {

// The one finger that steers the player. It touches down in the middle of the screen and
// is held well past the swipe threshold in the wanted direction: the game turns screen up
// into world +Z and screen right into world +X, so a direction on the ground is a
// direction on the screen. Moving the finger re-aims; lifting it throws what is carried.
class SwipeFinger {
public:
    static constexpr int FingerId = 0;

    // Down if it is not, then held out toward `groundDirection` (world x, z).
    void Aim(engine::Input& input, glm::vec2 groundDirection);
    void Lift(engine::Input& input);

    bool IsDown() const { return _down; }
    // The ground direction it last pointed in, while down and aimed.
    std::optional<glm::vec2> Aimed() const { return _aimed; }

private:
    bool _down = false;
    std::optional<glm::vec2> _aimed;
    glm::vec2 _position{0.0f};
};

}  // namespace app
