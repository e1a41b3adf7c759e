/*
 * Fills in the end screen for a passed or failed level and carries out its buttons.
 * ResetLevelButton is the entry point: it stores the result, refreshes the widgets, unlocks the
 * buttons and may raise the reward offer. ChangeLevel later reads the stored result to choose
 * between the next level and a retry. Missing widgets are skipped one by one, so a partly wired
 * screen still works.
 */
#include "game/ui/EndGame.h"

#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationTable.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/RewardReason.h"
#include "game/cosmetics/DesignManager.h"
#include "game/services/ThirdPartyManager.h"
#include "game/ui/PreEndGameUI.h"

namespace game {

namespace {

// Tested as a remainder of the current level index: 6 % 3 is 0 and brings the offer, 7 % 3 is 1
// and does not.
constexpr int LevelRewardEvery = 3;

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

// Without the facade there is no video to show; the request is logged and dropped.
void RequestRewardedVideo(std::int32_t reason, engine::Log& log) {
    if (ThirdPartyManager* facade = ThirdPartyManager::Instance.Get()) {
        facade->ShowRewardedAd(reason);
        return;
    }
    log.Warning(fmt::format("EndGame: no rewarded video for reason {}", reason));
}

// While playerDead is set, the revive screen calls Die on the player every frame, so the flag has
// to be dropped when the level is left.
void ClearReviveDecline() {
    if (PreEndGameUI* revive = PreEndGameUI::instance.Get()) {
        revive->playerDead = false;
    }
}

}  // namespace

void EndGame::DeclareOperations(engine::OperationTable& operations) {
    operations.Add("ClaimAD", *this, &EndGame::ClaimAD);
    operations.Add("CancelRewardAd", *this, &EndGame::CancelRewardAd);
    operations.Add("ChangeLevel", *this, &EndGame::ChangeLevel);
    operations.Add("ReturnToMainMenu", *this, &EndGame::ReturnToMainMenu);
}

// Asks for activity in the hierarchy, so a panel under a hidden parent does not count as an offer.
bool EndGame::OffersReward() const {
    const engine::GameObject* panel = AdRewardPanel.Get();
    return panel != nullptr && panel->ActiveInHierarchy();
}

// An offer raised before Start would be hidden again here.
void EndGame::Start() {
    Show(AdRewardPanel, false);
}

void EndGame::ResetLevelButton(bool completed) {
    engine::Image* button = _levelButton.Get();
    if (completed) {
        if (engine::AudioSource* win = WinSound.Get()) {
            win->Play();
        }
    }
    if (button != nullptr) {
        button->sprite = completed ? _nextSprite : _retrySprite;
    }
    if (engine::Text* word = _levelButtonText.Get()) {
        word->SetText(completed ? nextWord : retryWord);
    }
    Show(_passedDecoration, completed);
    Show(_failedDecoration, !completed);
    _levelCompleted = completed;
    if (engine::Text* result = _levelText.Get()) {
        result->SetText(completed ? "PASSED" : "FAILED");
    }
    GameManager* game = GameManager::Instance();
    if (engine::Text* coins = _coinText.Get(); coins != nullptr && game != nullptr) {
        coins->SetText(std::to_string(game->Coins()));
    }
    // ChangeLevel and ReturnToMainMenu leave the buttons locked; this is where they become usable
    // again for the next result.
    SetButtonsInteractable(true);
    if (completed && game != nullptr && game->CurrentLevelIndex() % LevelRewardEvery == 0) {
        ShowAdReward();
    }
}

// The two text objects are the inverse of the buttons: they show while the buttons are locked.
void EndGame::SetButtonsInteractable(bool interactable) {
    if (engine::Button* next = _nextButton.Get()) {
        next->interactable = interactable;
    }
    Show(_nextText, !interactable);
    if (engine::Button* home = _homeButton.Get()) {
        home->interactable = interactable;
    }
    Show(_homeText, !interactable);
}

// The panel opens only if the design manager reports success from GetRandomStuff; otherwise the
// screen stays without an offer.
void EndGame::ShowAdReward() {
    DesignManager* design = DesignManager::Instance();
    if (design != nullptr && design->GetRandomStuff()) {
        Show(AdRewardPanel, true);
    }
}

// Leaves the panel up. ThirdPartyManager asks the UIManager to close it when it grants the
// LevelReward reason.
void EndGame::ClaimAD() {
    RequestRewardedVideo(RewardReason::LevelReward, GetRuntime().GetLog());
}

void EndGame::CancelRewardAd() {
    Show(AdRewardPanel, false);
}

void EndGame::ChangeLevel() {
    // Locked first, so that a second press cannot ask for another load while this one is under
    // way.
    SetButtonsInteractable(false);
    GameManager* game = GameManager::Instance();
    if (game == nullptr) {
        return;
    }
    if (_levelCompleted) {
        game->LoadNextLevel(true, -1);
        ClearReviveDecline();
        // Reset only when moving on to the next level; a retry keeps the count of revives already
        // used.
        game->Revived_count = 0;
    } else {
        game->ReloadCurrentLevel(true);
        ClearReviveDecline();
    }
}

void EndGame::ReturnToMainMenu() {
    SetButtonsInteractable(false);
    if (GameManager* game = GameManager::Instance()) {
        game->ReturnToMainMenu();
    }
    ClearReviveDecline();
}

}  // namespace game
