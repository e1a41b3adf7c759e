#pragma once

#include <memory>
#include <vector>

#include "bench/StressLayout.h"

class btRigidBody;
class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace bench {

// The stress level's bodies and agents on the bare libraries, with no game and no engine
// around them: a Bullet world (the static boxes, the props, the enemies' capsules with
// their rotation locked) and a DetourCrowd on a mesh baked with Recast from the floor,
// walls and obstacles. Each step does what the game's frame asks of the libraries: every
// agent re-aimed at the player, one crowd update, the capsules driven by their agents,
// the throw rule, one world step.
class BareStress {
public:
    explicit BareStress(int enemyCount);
    ~BareStress();
    BareStress(const BareStress&) = delete;
    BareStress& operator=(const BareStress&) = delete;

    bool Ok() const { return _ok; }
    void Step();
    int Throws() const { return _throws; }

private:
    struct World;
    void Aim(int agent, const float* target);

    const StressLayout& _layout;
    std::unique_ptr<World> _world;
    bool _ok = false;
    int _steps = 0;
    int _throws = 0;
};

}  // namespace bench
