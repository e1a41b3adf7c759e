#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace bench {

// bench/stress-layout.json: the largest level the game is held to, written down so that
// the same work can be built in any engine. Metres, y up, floor top at y = 0.
struct StressLayout {
    struct Box {
        glm::vec3 position{0.0f};
        glm::vec3 halfExtents{0.5f};
        float yawDegrees = 0.0f;
    };
    struct Prop {
        glm::vec3 position{0.0f};
        float size = 1.0f;  // edge of the cube
        float mass = 1.0f;
    };
    struct NavMesh {
        float agentRadius = 0.5f;
        float agentHeight = 2.0f;
        float cellSize = 0.25f;
        float cellHeight = 0.2f;
        float maxClimb = 0.9f;
        float maxSlopeDegrees = 45.0f;
    };

    Box floor;
    std::vector<Box> walls;
    std::vector<Box> obstacles;
    std::vector<Prop> props;
    // Capsule centres; enemy i stands in slot i and belongs to group i % groups. Twice the
    // file's slots: the second half stands between the groups.
    std::vector<glm::vec3> enemySlots;
    float capsuleRadius = 0.5f;
    float capsuleCylinderHeight = 1.0f;
    float enemySpeed = 3.5f;
    int groups = 20;
    float circleRadius = 15.0f;
    float playerSpeed = 12.0f;
    float startAngle = 0.0f;
    int throwEveryTicks = 25;
    float throwImpulse = 40.0f;
    float pickRadius = 8.0f;
    float gravity = 9.8f;
    int physicsFps = 50;
    NavMesh navmesh;

    // Throws with a clear message when the file cannot be read.
    static const StressLayout& Get();

    float CapsuleTotalHeight() const { return capsuleCylinderHeight + 2.0f * capsuleRadius; }
    // Where the player is after `steps` physics steps on its circle (feet, y = 0).
    glm::vec3 PlayerAt(int steps) const;
};

// The throwing rule both runs share: every `throwEveryTicks` steps the prop nearest the
// player (on the ground plane, within pickRadius) gets a central impulse of throwImpulse
// toward the centre of the live enemy nearest to it. Indices, or -1 when nothing qualifies.
struct ThrowChoice {
    int prop = -1;
    int enemy = -1;
};
ThrowChoice ChooseThrow(const StressLayout& layout, const glm::vec3& player,
                        const std::vector<glm::vec3>& props,
                        const std::vector<glm::vec3>& liveEnemyCentres);

}  // namespace bench
