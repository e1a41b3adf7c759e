#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BoundingBox.h"
#include "game/core/GameState.h"

namespace app {

// An enemy as the autoplay sees it: an upright body standing on its feet.
struct SeenEnemy {
    glm::vec3 feet{0.0f};
    float radius = 0.4f;
    float height = 1.8f;
    // Where it is heading now, on the ground; zero while it stands.
    glm::vec3 velocity{0.0f};
    // Chasing the player (its group woke it, or it never waits: the boss and minions).
    bool awake = false;
    bool isBoss = false;
    // Its capsule reaching the player's ends the run (or offers a revive).
    float catchRadius = 0.6f;
    // Identity for sticking to one choice: the object's address, never dereferenced.
    const void* id = nullptr;
};

// A loose object that can be picked up now.
struct SeenProp {
    glm::vec3 position{0.0f};
    // Identity for sticking to one choice: the object's address, never dereferenced.
    const void* id = nullptr;
};

// What the built-in player reads of the game in one frame: only what a person sees on
// the screen, in a form a program can use.
struct WorldView {
    std::optional<game::GameState> state;
    // Seconds the positions below were moved on to (see WorldForecast): on a long frame,
    // each step the finger asks for also runs that much longer.
    float lookAhead = 0.0f;
    // The game runs (not paused for the tutorial or an advert).
    bool timeRuns = true;

    bool hasPlayer = false;
    glm::vec3 playerFeet{0.0f};
    glm::vec3 playerFacing{0.0f, 0.0f, 1.0f};
    // How fast he runs on the ground this frame.
    glm::vec3 playerVelocity{0.0f};
    bool playerCanMove = false;
    // Metres per second while running.
    float runSpeed = 12.0f;
    bool carrying = false;
    bool dead = false;
    // No floor under the player any more: fallen off the level.
    bool fallen = false;
    // The carried object's world box, while one is carried.
    std::optional<engine::BoundingBox> carriedBounds;
    // Its linear drag, which shortens a throw.
    float carriedDrag = 0.0f;
    // The throw as the player character makes it: weights along the facing and world
    // down, and the velocity change per unit of weight.
    glm::vec2 throwOffset{0.0f};
    float throwForce = 0.0f;
    float gravity = -9.81f;

    // Counted enemies still alive, the boss first while it stands.
    std::vector<SeenEnemy> targets;
    // Every living enemy, counted or not, whose touch is a catch.
    std::vector<SeenEnemy> threats;
    std::vector<SeenProp> props;
};

}  // namespace app
