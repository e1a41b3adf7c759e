#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentLibrary;
}

namespace game {

// Content validation the game adds for its levels: every level the progression can reach
// (1 to totalLevels, the celebration level, the test scene) is loaded over the boot scene,
// its colliders built and its navigation mesh baked as in play. Then every counted enemy
// (members of enemy groups, the boss, the minions) must stand on the mesh, the player must
// be able to run from the start at the origin to each of them (LevelCheckReach), and
// enough loose props must lie within his reach (LevelCheckRoster::PropsNeeded). A level of
// the progression without a counted enemy could never be completed. Every other scene is
// loaded once too, so that its navigation bake sees it (LevelGeometry refuses geometry
// beyond the content limits).
class LevelCheck {
public:
    struct Level {
        std::string sceneName;
        // The levels of the progression are played to their end: they must count at least
        // one enemy. The test scene is a sandbox and need not.
        bool mustBeCompletable = true;
    };

    // Throws a ContentError naming the level's file and the first object at fault. Checks
    // no progression when the content has no boot scene or no game manager. Leaves no
    // scene loaded behind; meant for a runtime that has not started to play.
    static void Run(engine::ContentLibrary& content);

    // One scene, loaded over the boot scene when the content has one.
    static void CheckLevel(engine::ContentLibrary& content, const Level& level);
    // Only what loading the scene over the boot scene checks, its navigation bake included.
    static void CheckBake(engine::ContentLibrary& content, const std::string& sceneName);

    // The scenes the boot scene's game manager can ask for, in order, without repeats;
    // only those that exist (a missing one is the progression check's to report).
    static std::vector<Level> ReachableLevels(engine::ContentLibrary& content);
};

}  // namespace game
