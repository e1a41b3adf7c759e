#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/EventGameState.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace engine {
class AsyncOperation;
class GameObject;
}  // namespace engine

namespace game {

class CameraFollow;
class EnemyGroupBehavior;
class PlayerController;

// Owns the global game state: every change goes through UpdateState, which runs the
// entry actions of the new state and announces it with OnGameStateChange. It also boots
// the game (system copies, player, camera), keeps the coin balance, decides between a
// revive offer and the end of the level when the player is caught, runs the revive
// countdown, credits daily rewards, and loads the levels (GameManagerLevels.cpp).
//
// Public fields are authored tuning values, or state that the player, the enemies and
// the screens read and write directly (also those whose names start with an underscore).
class GameManager : public Singleton<GameManager> {
public:
    // Loaded for every request past the last ordinary level.
    static constexpr int CelebrationLevelIndex = 101;

    // Authored.
    bool isTesting = false;
    // One copy of each is made at boot, in this order (the save manager among them, so
    // that its first activation follows ours).
    std::vector<engine::TemplateRef> SystemPrefabs;
    int totalLevels = 3;
    std::string testSceneName = "TestScene";
    std::string levelPrefix = "Level";
    engine::TemplateRef PlayerPrefab;
    engine::TemplateRef CameraPrefab;

    // Outcome of the last EndGame: true = completed.
    bool _levelCompleted = false;
    // Index of the loaded (or loading) level; 1 is the tutorial.
    int _currentLevelIndex = 0;
    GameState _currentGameState = GameState::MAINMENU;
    // Entered by the next UpdateState.
    GameState _nextGameState = GameState::TEST;
    EventGameState OnGameStateChange;
    engine::Handle<PlayerController> _player;

    // The revive countdown, in seconds of game time, and whether it runs.
    float countDown = 5.0f;
    bool Startcount = false;
    // Set by the enemy that caught the player; enemies stop chasing while it is set.
    bool _preEnd = false;
    // While set, enemies are put back on their start positions every frame.
    bool _Revivedpos = false;
    // Set when the player enters a living enemy's trigger volume.
    bool kiiled = false;
    // Position in the revive-offer cycle: one offer every four catches.
    int Revived_count = 0;

    // Raised by every EndGame, after its state update, with the outcome.
    engine::Event<bool> OnLevelEnded;

    int CurrentLevelIndex() const { return _currentLevelIndex; }
    GameState CurrentGameState() const { return _currentGameState; }
    // Stores the state only: no entry action, no event.
    void SetCurrentGameState(GameState state) { _currentGameState = state; }
    PlayerController* Player() const;
    void SetPlayer(PlayerController* player);
    EnemyGroupBehavior* GroupBehavior() const;
    void SetGroupBehavior(EnemyGroupBehavior* group);
    CameraFollow* Camera() const;
    // Scene name of the loaded (or loading) level; empty before the first load.
    const std::string& CurrentLevelName() const { return _currentLevelName; }

    // Enters _nextGameState, runs its entry actions, raises OnGameStateChange.
    void UpdateState();
    // Bindings for buttons and other authored calls.
    void StartGame();
    void StatechangedtoRunGame();
    void StatechangedtoEndGame();
    // Enters ENDGAME, exactly like StatechangedtoEndGame.
    void StatechangedtoMainMenu();
    // Only records MAINMENU as the next state.
    void Statechanged();
    bool LevelCompleted() const { return _levelCompleted; }
    void Revive();
    void RewardInter_giveReward();

    void EndGame(bool levelCompleted);
    // A living enemy caught the player: revive offer or end of the level.
    void Pre_end();

    int Coins() const { return coins; }
    // The one way the balance changes: kills, levels and daily rewards pay, the shop
    // charges a negative amount. The new balance goes to the "Coin" preference at once.
    void AddCoins(int amount);
    // The "Coin" preference; not flushed here (the save manager flushes on pause,
    // focus loss and quit).
    void SaveCoin();
    void LoadCoin();

    // One step of the revive countdown; runs every frame.
    void CountDown_timer();
    // 0.2 s after the countdown ran out: ready for the next offer, enemies free again.
    engine::Routine enemyMove();

    void OnClaimPrizeDailyRewards(int day);

    // Level loading. `running` asks for RUNGAME once the level is in, otherwise MAINMENU;
    // `level` -1 is the level after the current one.
    void LoadNextLevel(bool running, int level);
    void ReloadCurrentLevel(bool running);
    // The menu over the next level after a completed one, else over a fresh copy.
    void ReturnToMainMenu();
    // False when the scene could not be requested. `reload` has no effect.
    bool LoadLevel(const std::string& levelName, bool reload);
    void UnloadLevel(const std::string& levelName, bool reload);
    void OnLoadOperationComplete(engine::AsyncOperation& load);
    void OnUnloadOperationComplete(engine::AsyncOperation& unload);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Boot();
    void InstantiateSystemPrefabs();
    void RunEntryActions();

    // Read through Coins(), changed through AddCoins(); LoadCoin restores it at start.
    int coins = 0;
    std::vector<engine::Handle<engine::GameObject>> _instancedSystemPrefabs;
    int _celebrationLevelIndex = CelebrationLevelIndex;
    std::string _currentLevelName;
    std::vector<std::shared_ptr<engine::AsyncOperation>> _loadOperations;
    engine::Handle<EnemyGroupBehavior> _enemyGroupBehavior;
    engine::Handle<CameraFollow> _camera;
    std::optional<engine::Event<int>::SubscriptionId> _dailyRewardSubscription;
};

}  // namespace game
