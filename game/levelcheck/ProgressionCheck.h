#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// Content validation the game adds: every level that the boot scene's game manager can
// ask for (1 to totalLevels, the celebration level, the test scene in test mode) must
// exist as a scene, or the game would stop without a menu the day a player gets there.
class ProgressionCheck {
public:
    // Throws a ContentError naming the boot scene, the game manager and the field whose
    // level is missing. Does nothing when the content has no boot scene or no game manager.
    static void Run(engine::ContentLibrary& content);
};

}  // namespace game
