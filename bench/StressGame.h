#pragma once

#include <memory>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/StressLayout.h"
#include "engine/core/FrameService.h"
#include "engine/core/Handle.h"

namespace game {
class EnemyBehavior;
class ThrowbableObject;
}  // namespace game

namespace bench {

// The real game (boot scene, managers, player, shipped enemy template) running the stress
// level built from the layout with its first `enemyCount` enemy slots: the level loaded
// as the game manager loads a level, the run on (RUNGAME), every group woken. Each
// physics step the player moves on its circle, its own capsule pushing the props it meets,
// and every throwEveryTicks steps the nearest prop gets the layout's impulse.
//
// The work is held equal to the bare step and to other engines running the same layout:
// the throw is a plain impulse, so a prop hits an enemy without killing it and every agent
// walks to the end; the player meets props, the floor and the catch volumes but not the
// enemies' bodies; a catch fires (the enemy's trigger callbacks run) and is counted, but
// does not end the run.
class StressGame {
public:
    static constexpr const char* LevelName = "StressLevel";

    // Without catch volumes the enemies' trigger capsules are left out of their template:
    // a diagnostic of what the volumes cost, not the game.
    explicit StressGame(int enemyCount, bool catchVolumes = true);
    ~StressGame();
    StressGame(const StressGame&) = delete;
    StressGame& operator=(const StressGame&) = delete;
    // False, with `Error()` saying why, when the level did not start.
    bool Start();
    const char* Error() const { return _error; }

    // One frame of exactly one physics step (the fixed step's length of time).
    void RunFrame();

    int PhysicsSteps() const { return _steps; }
    int Frames() const { return _frames; }
    int LiveEnemies() const;
    // Live enemies going faster than half the layout's speed on the ground plane now.
    int MovingEnemies() const;
    // Dynamic bodies Bullet is simulating now (not asleep): props and enemies.
    int AwakeBodies() const;
    int AwakeProps() const;
    int Throws() const { return _throws; }
    // Steps in which the player stood in a catch volume of a live enemy.
    int Catches() const { return _catches; }
    // Still RUNGAME: nothing caught the player or ended the level.
    bool RunIsOn() const;

    engine::Runtime& Runtime() { return _game.Runtime(); }

private:
    friend class StressDriver;
    friend class StressCatches;
    void OnPhysicsStep();
    void OnWorldStepped();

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
    int _catches = 0;
    std::unique_ptr<engine::FrameService> _catchCounter;
};

}  // namespace bench
