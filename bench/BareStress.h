#pragma once

#include <memory>
#include <vector>

#include "bench/StressLayout.h"

class btRigidBody;
class btTransform;
class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace bench {

// The stress level's bodies and agents on the bare libraries, with no game and no engine
// around them: a Bullet world (the static boxes, the props, the enemies' capsules with
// their rotation locked) and a DetourCrowd on a mesh baked with Recast from the floor,
// walls and obstacles. The player is a kinematic capsule on its circle that pushes props
// and meets neither the enemies nor anything they do. Each step does what the game's frame
// asks of the libraries: every agent re-aimed at the player, one crowd update, the capsules
// driven by their agents, the player moved, the throw rule, one world step.
class BareStress {
public:
    explicit BareStress(int enemyCount);
    ~BareStress();
    BareStress(const BareStress&) = delete;
    BareStress& operator=(const BareStress&) = delete;

    bool Ok() const { return _ok; }
    void Step();
    int Throws() const { return _throws; }
    // Every agent walks to the end: nothing here kills one.
    int LiveAgents() const;
    // Enemies going faster than half the layout's speed on the ground plane now.
    int MovingAgents() const;
    // Dynamic bodies Bullet is simulating now (props and enemies), and the props alone.
    int AwakeBodies() const;
    int AwakeProps() const;

private:
    struct World;
    void Aim(int agent, const float* target);
    // The player's capsule centre after `steps` steps.
    btTransform PlayerPose(int steps) const;

    const StressLayout& _layout;
    std::unique_ptr<World> _world;
    bool _ok = false;
    int _steps = 0;
    int _throws = 0;
};

}  // namespace bench
