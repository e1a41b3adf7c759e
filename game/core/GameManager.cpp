#include "game/core/GameManager.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/camera/CameraFollow.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/player/PlayerController.h"
#include "game/services/AdsManager.h"
#include "game/services/ThirdPartyManager.h"

namespace game {

namespace {
constexpr int TargetFrameRate = 60;
constexpr int TutorialLevelIndex = 1;
// Completing this level asks for a store review.
constexpr int ReviewLevelIndex = 5;
constexpr int TutorialLevelCoins = 1000;
constexpr int LevelCoins = 500;
constexpr float ReviveCountdownSeconds = 5.0f;
// Time the rewarded interstitial gets to come up before the countdown is ready again.
constexpr float EnemyMoveDelaySeconds = 0.2f;
// A revive is offered on the first catch and then on every fourth.
constexpr int ReviveCycleLength = 4;

// Coins for claimed calendar days 1 to 6; other days pay no coins.
int DailyRewardCoins(int day) {
    constexpr int Coins[] = {100, 300, 500, 1000, 1500, 2000};
    return day >= 1 && day <= 6 ? Coins[day - 1] : 0;
}
}  // namespace

PlayerController* GameManager::Player() const {
    return _player.Get();
}

void GameManager::SetPlayer(PlayerController* player) {
    _player = engine::Handle<PlayerController>(player);
}

EnemyGroupBehavior* GameManager::GroupBehavior() const {
    return _enemyGroupBehavior.Get();
}

void GameManager::SetGroupBehavior(EnemyGroupBehavior* group) {
    _enemyGroupBehavior = engine::Handle<EnemyGroupBehavior>(group);
}

CameraFollow* GameManager::Camera() const {
    return _camera.Get();
}

void GameManager::OnEnable() {
    engine::DailyRewardCalendar* calendar = GetRuntime().Service<engine::DailyRewardCalendar>();
    if (calendar == nullptr || _dailyRewardSubscription) {
        return;
    }
    _dailyRewardSubscription =
        calendar->OnClaimPrize.Subscribe(*this, [this](int day) { OnClaimPrizeDailyRewards(day); });
}

void GameManager::OnDisable() {
    if (!_dailyRewardSubscription) {
        return;
    }
    // Looked up again: the calendar may have gone before us.
    if (auto* calendar = GetRuntime().Service<engine::DailyRewardCalendar>()) {
        calendar->OnClaimPrize.Unsubscribe(*_dailyRewardSubscription);
    }
    _dailyRewardSubscription.reset();
}

void GameManager::Start() {
    GetTime().SetTargetFrameRate(TargetFrameRate);
    _loadOperations.clear();
    _nextGameState = GameState::BOOT;
    UpdateState();
    LoadCoin();
    Revived_count = 0;
}

void GameManager::Update() {
    CountDown_timer();
}

void GameManager::OnDestroy() {
    Singleton<GameManager>::OnDestroy();
    // The player and the camera stay: they belong to the boot scene, not to us.
    for (const engine::Handle<engine::GameObject>& copy : _instancedSystemPrefabs) {
        if (engine::GameObject* object = copy.Get()) {
            GetRuntime().Destroy(*object);
        }
    }
    _instancedSystemPrefabs.clear();
}

void GameManager::UpdateState() {
    const GameState previous = _currentGameState;
    _currentGameState = _nextGameState;
    RunEntryActions();
    // The entry actions may have changed the state again; announce where we are now.
    OnGameStateChange.Raise(_currentGameState, previous);
}

void GameManager::RunEntryActions() {
    DesignManager* design = DesignManager::Instance();
    switch (_currentGameState) {
        case GameState::BOOT:
            Boot();
            break;
        case GameState::MAINMENU:
            if (design) {
                design->SetNormalColour();
            }
            break;
        case GameState::RUNGAME:
            // Also on a resumed run after a revive: that is a new start for analytics.
            if (design) {
                design->SetNormalColour();
            }
            if (ThirdPartyManager* services = ThirdPartyManager::Instance.Get()) {
                services->AnalyticsLevelStart(_currentLevelName);
            }
            kiiled = false;
            _preEnd = false;
            // A granted revive puts the enemies back for a moment. The countdown's own
            // follow-up may already have run while the advert was still on screen, so the
            // put-back ends 0.2 s after the run resumes; otherwise they would stay pinned
            // to their start positions for good.
            if (_Revivedpos) {
                StartRoutine(enemyMove());
            }
            break;
        case GameState::ENDGAME:
            if (design) {
                if (_levelCompleted) {
                    design->SetWonColour();
                } else {
                    design->SetFailedColour();
                }
            }
            break;
        case GameState::PAUSE:
        case GameState::REVIVED:
        case GameState::PREEND:
        case GameState::TEST:
            break;
    }
}

void GameManager::Boot() {
    // The boot scene is active now, so the copies live in it and outlast every level.
    InstantiateSystemPrefabs();
    const glm::vec3 origin(0.0f);
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    if (PlayerPrefab) {
        engine::GameObject& player = PlayerPrefab->Instantiate(origin, identity);
        _player =
            engine::Handle<PlayerController>(player.GetComponentInChildren<PlayerController>(true));
    } else {
        GetRuntime().GetLog().Warning("GameManager: no PlayerPrefab is set; there is no player");
    }
    if (CameraPrefab) {
        engine::GameObject& camera = CameraPrefab->Instantiate(origin, identity);
        _camera = engine::Handle<CameraFollow>(camera.GetComponentInChildren<CameraFollow>(true));
    } else {
        GetRuntime().GetLog().Warning("GameManager: no CameraPrefab is set; there is no camera");
    }
}

void GameManager::InstantiateSystemPrefabs() {
    _instancedSystemPrefabs.clear();
    for (const engine::TemplateRef& prefab : SystemPrefabs) {
        if (prefab) {
            _instancedSystemPrefabs.emplace_back(prefab->Instantiate());
        }
    }
}

void GameManager::StartGame() {
    _nextGameState = GameState::RUNGAME;
    UpdateState();
}

void GameManager::StatechangedtoRunGame() {
    _nextGameState = GameState::RUNGAME;
    UpdateState();
}

void GameManager::StatechangedtoEndGame() {
    _nextGameState = GameState::ENDGAME;
    UpdateState();
}

void GameManager::StatechangedtoMainMenu() {
    _nextGameState = GameState::ENDGAME;
    UpdateState();
}

void GameManager::Statechanged() {
    _nextGameState = GameState::MAINMENU;
}

void GameManager::Revive() {
    _Revivedpos = true;
}

void GameManager::RewardInter_giveReward() {
    _Revivedpos = true;
}

void GameManager::EndGame(bool levelCompleted) {
    _levelCompleted = levelCompleted;
    ThirdPartyManager* services = ThirdPartyManager::Instance.Get();
    if (levelCompleted) {
        if (services) {
            services->AnalyticsLevelCompleted(_currentLevelName);
        }
        if (SaveManager* save = SaveManager::Instance()) {
            save->LevelCompleted();
        }
        AddCoins(_currentLevelIndex == TutorialLevelIndex ? TutorialLevelCoins : LevelCoins);
        if (_currentLevelIndex == ReviewLevelIndex && services) {
            services->StartReviewCoroutine();
        }
    } else if (services) {
        services->AnalyticsLevelFailed(_currentLevelName);
    }
    _nextGameState = GameState::ENDGAME;
    UpdateState();
    OnLevelEnded.Raise(levelCompleted);
}

void GameManager::Pre_end() {
    // The tutorial never offers a revive; elsewhere the first catch of a cycle does.
    const bool offer = _currentLevelIndex != TutorialLevelIndex &&
                       (Revived_count == ReviveCycleLength || Revived_count == 0);
    if (offer) {
        if (Revived_count == ReviveCycleLength) {
            Revived_count = 0;
        }
        _nextGameState = GameState::PREEND;
        UpdateState();
    } else {
        _nextGameState = GameState::ENDGAME;
        // The death ends the level as failed (and announces ENDGAME) on its own; the
        // update after it enters ENDGAME once more.
        if (PlayerController* player = _player.Get()) {
            player->DieBoss(player->GetGameObject().Position());
        }
        UpdateState();
    }
    ++Revived_count;
}

void GameManager::AddCoins(int amount) {
    coins += amount;
    SaveCoin();
}

void GameManager::SaveCoin() {
    engine::Prefs(GetRuntime()).SetInt(PreferenceKeys::Coin, coins);
}

void GameManager::LoadCoin() {
    coins = engine::Prefs(GetRuntime()).GetInt(PreferenceKeys::Coin, 0);
}

void GameManager::CountDown_timer() {
    if (!Startcount) {
        return;
    }
    countDown -= GetTime().DeltaTime();
    if (countDown <= 0.0f) {
        Startcount = false;
        if (AdsManager* ads = AdsManager::myAdsManager.Get()) {
            ads->ShowRewardedInterstitialAd();
        }
        StartRoutine(enemyMove());
    }
}

engine::Routine GameManager::enemyMove() {
    return engine::Routine().Wait(EnemyMoveDelaySeconds).Then([this] {
        countDown = ReviveCountdownSeconds;
        _Revivedpos = false;
    });
}

void GameManager::OnClaimPrizeDailyRewards(int day) {
    engine::DailyReward reward;
    if (auto* calendar = GetRuntime().Service<engine::DailyRewardCalendar>()) {
        reward = calendar->GetReward(day);
    }
    GetRuntime().GetLog().Info(reward.unit);
    GetRuntime().GetLog().Info(fmt::format("{}", reward.reward));
    AddCoins(DailyRewardCoins(day));
    engine::Preferences& prefs = engine::Prefs(GetRuntime());
    prefs.SetInt(PreferenceKeys::MyReward,
                 prefs.GetInt(PreferenceKeys::MyReward, 0) + reward.reward);
    prefs.Flush();
}

}  // namespace game
