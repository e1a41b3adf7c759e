/*
 * Turns game state changes into what the player sees and hears. Start puts up the loader,
 * schedules its removal and subscribes to the GameManager; from then on HandleGameStateChange
 * switches canvases, prepares the screen components and starts or stops the music. The small
 * forwarding methods do nothing when their screen's handle is empty. PreviewStage polls
 * PreviewDummyShowcase to learn whether to show the dummy.
 */
#include "game/ui/UIManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OperationTable.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/EndGame.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PreEndGameUI.h"
#include "game/ui/RunGame.h"
#include "game/ui/TutorialUI.h"

namespace game {

namespace {

void Enable(const engine::Handle<engine::Canvas>& canvas, bool enabled) {
    if (engine::Canvas* c = canvas.Get()) {
        c->SetEnabled(enabled);
    }
}

void StopSource(engine::AudioSource* source) {
    if (source != nullptr) {
        source->Stop();
    }
}

}  // namespace

void UIManager::DeclareOperations(engine::OperationTable& operations) {
    operations.Add("IncTutorialPart", *this, &UIManager::IncTutorialPart);
    operations.Add("PlayCollisionSound", *this, &UIManager::PlayCollisionSound);
}

void UIManager::Start() {
    if (const std::optional<std::uint32_t> seed = GetRuntime().RandomSeed()) {
        // Has to come before the tip is drawn below, or a fixed seed would not fix the tip.
        SeedRandom(*seed);
    }
    engine::Text* hint = Hint.Get();
    if (hint != nullptr) {
        hint->SetEnabled(true);
    }
    if (engine::GameObject* background = Loaderbg.Get()) {
        background->SetActive(true);
    }
    if (hint != nullptr && !HintsList.empty()) {
        // Both bounds are included, so three tips give 0 to 2. The empty test above matters
        // because size() - 1 would wrap round to a huge value.
        std::uniform_int_distribution<std::size_t> pick(0, HintsList.size() - 1);
        hint->SetText("Tip :" + HintsList[pick(_random)]);
    }
    StartRoutine(DisableLoader());
    if (GameManager::IsInitialized()) {
        GameManager::Instance()->OnGameStateChange.Subscribe(
            *this, [this](GameState cur, GameState prev) { HandleGameStateChange(cur, prev); });
    }
}

engine::Routine UIManager::DisableLoader() {
    // The callback runs after LoaderSeconds, when this object may be gone, so it holds a handle
    // and looks the manager up again instead of capturing this.
    engine::Handle<UIManager> self(*this);
    return engine::Routine().Wait(LoaderSeconds).Then([self] {
        UIManager* ui = self.Get();
        if (ui == nullptr) {
            return;
        }
        if (engine::Text* hint = ui->Hint.Get()) {
            hint->SetEnabled(false);
        }
        if (engine::GameObject* background = ui->Loaderbg.Get()) {
            background->SetActive(false);
        }
    });
}

// Handles the state being entered and ignores the one left. States without a case leave every
// screen as it is.
void UIManager::HandleGameStateChange(GameState curState, GameState /*prevState*/) {
    EndGame* endGame = _endGame.Get();
    engine::AudioSource* winSound = endGame != nullptr ? endGame->WinSound.Get() : nullptr;
    switch (curState) {
        case GameState::MAINMENU:
            if (MainMenu* menu = _mainMenu.Get()) {
                // Setup runs before the canvas is enabled, so the menu comes up with current
                // contents; the run and end screens follow the same order.
                menu->Setup();
            }
            Enable(_mainMenuCanvas, true);
            Enable(_runGameCanvas, false);
            Enable(_endGameCanvas, false);
            StopSource(RUNGAME_audio.Get());
            StopSource(winSound);
            break;
        case GameState::RUNGAME:
            Enable(_mainMenuCanvas, false);
            if (RunGame* run = _runGame.Get()) {
                run->Setup();
            }
            Enable(_runGameCanvas, true);
            Enable(_endGameCanvas, false);
            Enable(_preEndGameCanvas, false);
            if (engine::AudioSource* music = RUNGAME_audio.Get()) {
                music->Play();
            }
            StopSource(winSound);
            break;
        case GameState::REVIVED:
            // The run canvas was left on during PREEND, so closing the revive panel is enough to
            // uncover it.
            Enable(_preEndGameCanvas, false);
            break;
        case GameState::PREEND:
            Enable(_preEndGameCanvas, true);
            if (PreEndGameUI* revive = _preEndGame.Get()) {
                revive->RewardPannel();
            }
            StopSource(RUNGAME_audio.Get());
            break;
        case GameState::ENDGAME:
            Enable(_mainMenuCanvas, false);
            Enable(_runGameCanvas, false);
            if (RunGame* run = _runGame.Get()) {
                // The counter has to return to 1 for the next tutorial play, since TutorialUI::UI
                // acts only on reaching 2 and 3.
                run->TutorialPart = 1;
            }
            // The overlay goes back to the first step with its counter.
            if (TutorialUI* tutorial = TutorialUI::instance.Get()) {
                tutorial->ShowFirstStep();
            }
            enemyTextUI = false;
            if (endGame != nullptr) {
                endGame->ResetLevelButton(GameManager::Instance()->_levelCompleted);
            }
            Enable(_endGameCanvas, true);
            StopSource(RUNGAME_audio.Get());
            break;
        default:
            break;
    }
}

// RunGame divides by 100 for the fill, so perc is on a scale of 0 to 100.
void UIManager::UpdateEnemyBar(int perc) {
    if (RunGame* run = _runGame.Get()) {
        run->UpdateEnemyBar(perc);
    }
}

void UIManager::UpdatePurchaseText() {
    if (MainMenu* menu = _mainMenu.Get()) {
        menu->ChangePriceIcon(true);
    }
}

void UIManager::DisablePlay() {
    if (MainMenu* menu = _mainMenu.Get()) {
        menu->DisableGameplay();
    }
}

void UIManager::CloseLevelRewardPanel() {
    if (EndGame* endGame = _endGame.Get()) {
        endGame->CancelRewardAd();
    }
}

void UIManager::IncTutorialPart() {
    if (RunGame* run = _runGame.Get()) {
        // Only counts. Called at step 1, it makes the next TutorialUI::UI call reach 3 and freeze
        // the game without having hidden the move hint.
        ++run->TutorialPart;
    }
}

void UIManager::PlayCollisionSound() {
    if (engine::AudioSource* source = RUNGAME_audio.Get()) {
        // Plays through the run music's source, so without that source there is no collision sound
        // either.
        source->PlayOneShot(clip, 2.0f);
    }
}

// A screen counts only when its canvas is enabled and its component also reports the shop open or
// a reward on offer. The shop is tested first and wins if both hold.
DummyShowcase UIManager::PreviewDummyShowcase() const {
    const engine::Canvas* menu = _mainMenuCanvas.Get();
    const MainMenu* mainMenu = _mainMenu.Get();
    if (menu != nullptr && menu->Enabled() && mainMenu != nullptr && mainMenu->ShopOpen()) {
        return DummyShowcase::Shop;
    }
    const engine::Canvas* end = _endGameCanvas.Get();
    const EndGame* endGame = _endGame.Get();
    if (end != nullptr && end->Enabled() && endGame != nullptr && endGame->OffersReward()) {
        return DummyShowcase::LevelReward;
    }
    return DummyShowcase::None;
}

}  // namespace game
