#pragma once

#include <vector>

#include "bench/BenchGame.h"
#include "bench/StressLayout.h"
#include "engine/core/Handle.h"

namespace game {
class EnemyBehavior;
class ThrowbableObject;
}  // namespace game

namespace bench {

// The real game (boot scene, managers, player, shipped enemy template) running the stress
// level built from the layout with its first `enemyCount` enemy slots: the level loaded
// as the game manager loads a level, the run on (RUNGAME), every group woken. Each
// physics step the player moves on its circle and, every throwEveryTicks steps, the
// nearest prop is thrown as the layout says, through the game's own throw.
class StressGame {
public:
    static constexpr const char* LevelName = "StressLevel";

    // Without catch volumes the enemies' trigger capsules are left out of their template:
    // a diagnostic of what the volumes cost, not the game.
    explicit StressGame(int enemyCount, bool catchVolumes = true);
    // False, with `Error()` saying why, when the level did not start.
    bool Start();
    const char* Error() const { return _error; }

    // One frame of exactly one physics step (the fixed step's length of time).
    void RunFrame();

    int PhysicsSteps() const { return _steps; }
    int Frames() const { return _frames; }
    int LiveEnemies() const;
    // Live enemies whose agents are walking now: the chase is on.
    int ChasingEnemies() const;
    int Throws() const { return _throws; }
    // Still RUNGAME: nothing caught the player or ended the level.
    bool RunIsOn() const;

    engine::Runtime& Runtime() { return _game.Runtime(); }

private:
    friend class StressDriver;
    void OnPhysicsStep();

    int _enemyCount;
    bool _catchVolumes;
    BenchGame _game;
    const char* _error = "";
    std::vector<engine::Handle<game::ThrowbableObject>> _props;
    std::vector<engine::Handle<game::EnemyBehavior>> _enemies;
    engine::Handle<engine::GameObject> _player;
    int _steps = 0;
    int _frames = 0;
    int _throws = 0;
};

}  // namespace bench
