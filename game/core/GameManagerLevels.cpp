// The level-loading half of the game manager: levels are scenes loaded additively and
// asynchronously on top of the boot scene, one at a time, and the state change that goes
// with a load happens only once every pending load has finished.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GuardedCall.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "game/core/BootScene.h"
#include "game/core/GameManager.h"
#include "game/player/ThrowbableObject.h"
#include "game/ui/UIManager.h"

namespace game {

void GameManager::LoadNextLevel(bool running, int level) {
    _nextGameState = running ? GameState::RUNGAME : GameState::MAINMENU;
    if (level == -1) {
        level = _currentLevelIndex + 1;
    }
    if (level > totalLevels) {
        // Every level is done: the celebration level from now on, and no more Play.
        level = _celebrationLevelIndex;
        if (UIManager* ui = UIManager::Instance()) {
            ui->DisablePlay();
        }
    }
    const std::string name = isTesting ? testSceneName : levelPrefix + std::to_string(level);
    if (LoadLevel(name, false) && !isTesting) {
        _currentLevelIndex = level;
    }
}

void GameManager::ReloadCurrentLevel(bool running) {
    _nextGameState = running ? GameState::RUNGAME : GameState::MAINMENU;
    LoadLevel(_currentLevelName, true);
}

void GameManager::ReturnToMainMenu() {
    if (_levelCompleted) {
        LoadNextLevel(false, -1);
    } else {
        ReloadCurrentLevel(false);
    }
}

bool GameManager::LoadLevel(const std::string& levelName, bool /*reload*/) {
    engine::SceneManager& scenes = Scenes(GetRuntime());
    if (!_currentLevelName.empty()) {
        // Objects made from here on belong to the boot scene, not to the level going.
        if (!scenes.SetActiveScene(BootSceneName)) {
            scenes.SetActiveScene(scenes.PermanentScene());
        }
        UnloadLevel(_currentLevelName, false);
    }
    if (!scenes.IsKnownScene(levelName)) {
        GetRuntime().GetLog().Error(
            fmt::format("GameManager: there is no level scene '{}'; the game stays in {}",
                        levelName, GameStateName(_currentGameState)));
        return false;
    }
    std::shared_ptr<engine::AsyncOperation> load = scenes.LoadSceneAsync(levelName);
    if (!load) {
        return false;
    }
    engine::Handle<GameManager> self(this);
    load->OnCompleted([self](engine::AsyncOperation& done) {
        if (GameManager* gameManager = self.Get()) {
            // The scene manager calls this outside any hook: keep a failure to one line.
            engine::GuardedCall(gameManager->GetRuntime().GetLog(), "Level load completion",
                                done.SceneName(),
                                [&] { gameManager->OnLoadOperationComplete(done); });
        }
    });
    _loadOperations.push_back(std::move(load));
    _currentLevelName = levelName;
    return true;
}

void GameManager::UnloadLevel(const std::string& levelName, bool /*reload*/) {
    engine::Runtime& runtime = GetRuntime();
    std::shared_ptr<engine::AsyncOperation> unload = Scenes(runtime).UnloadSceneAsync(levelName);
    if (!unload) {
        return;
    }
    // A picked-up object hangs on the player and so belongs to the boot scene from then
    // on; without this it would outlive its level. Enemies are throwables too.
    for (ThrowbableObject* throwable : runtime.FindComponents<ThrowbableObject>(true)) {
        runtime.Destroy(throwable->GetGameObject());
    }
    engine::Handle<GameManager> self(this);
    unload->OnCompleted([self](engine::AsyncOperation& done) {
        if (GameManager* gameManager = self.Get()) {
            gameManager->OnUnloadOperationComplete(done);
        }
    });
}

void GameManager::OnLoadOperationComplete(engine::AsyncOperation& load) {
    auto pending = std::find_if(_loadOperations.begin(), _loadOperations.end(),
                                [&](const auto& operation) { return operation.get() == &load; });
    if (pending != _loadOperations.end()) {
        _loadOperations.erase(pending);
        if (_loadOperations.empty()) {
            UpdateState();
        }
    }
    // Effects and spawned copies made during play then go away with the level.
    Scenes(GetRuntime()).SetActiveScene(_currentLevelName);
}

void GameManager::OnUnloadOperationComplete(engine::AsyncOperation& /*unload*/) {}

}  // namespace game
