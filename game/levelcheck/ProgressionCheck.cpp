/*
 * Builds the boot scene into a scratch scene, reads the first game manager found there, and asks
 * the scene manager whether each scene name that manager can form is known. The first unknown name
 * ends the run with a ContentError, so one run reports one missing scene. The levels themselves
 * are not built here; only their names are looked up.
 */
#include "game/levelcheck/ProgressionCheck.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/BootScene.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
void Require(const engine::SceneManager& scenes, const engine::GameObject& holder,
             const char* field, const std::string& scene, const std::string& why) {
    if (!scenes.IsKnownScene(scene)) {
        throw engine::ContentError(
            fmt::format("scenes/{}.json: object '{}': field 'GameManager.{}': there is no scene "
                        "'{}' for {}",
                        BootSceneName, holder.Name(), field, scene, why));
    }
}
}  // namespace

void ProgressionCheck::Run(engine::ContentLibrary& content) {
    engine::Runtime& runtime = content.GetRuntime();
    const engine::SceneManager& scenes = Scenes(runtime);
    if (!scenes.IsKnownScene(BootSceneName)) {
        return;
    }
    // A copy that never runs, only read.
    engine::Scene scratch(runtime, std::string(BootSceneName));
    // Comes before BuildScene, so that the scene is already inert when its objects are created.
    scratch.MakeInert();
    content.BuildScene(BootSceneName, scratch);
    for (const auto& object : scratch.Objects()) {
        const GameManager* gameManager = object->GetComponent<GameManager>();
        if (gameManager == nullptr) {
            continue;
        }
        // Test mode asks for its one scene only, so the numbered levels go unchecked.
        if (gameManager->isTesting) {
            Require(scenes, *object, "testSceneName", gameManager->testSceneName, "test mode");
            return;
        }
        // With the prefix "Level" and a total of 3 this asks for Level1, Level2 and Level3; a
        // total of 0 asks for none.
        for (int level = 1; level <= gameManager->totalLevels; ++level) {
            Require(scenes, *object, "totalLevels",
                    gameManager->levelPrefix + std::to_string(level),
                    fmt::format("level {} of {}", level, gameManager->totalLevels));
        }
        Require(scenes, *object, "levelPrefix",
                gameManager->levelPrefix + std::to_string(GameManager::CelebrationLevelIndex),
                "the celebration level played once every level is done");
        return;
    }
}

}  // namespace game
