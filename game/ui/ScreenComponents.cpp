/*
 * Binds the UI components and their authored members to the string names that content files use.
 * Each Register call opens a chain for one component type, and each Field call pairs a key with a
 * pointer to a public member. The keys are plain strings that the compiler can't check against the
 * members, so a renamed member keeps its old key until the string is changed, and a changed string
 * has to be changed in the content too. State that the components work out at run time is left out
 * of the chains.
 */
#include "game/ui/ScreenComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/assets/AudioClipAsset.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/EndGame.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PreEndGameUI.h"
#include "game/ui/PreviewStage.h"
#include "game/ui/RunGame.h"
#include "game/ui/Sound.h"
#include "game/ui/TutorialUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/WaitUIscript.h"

namespace game {

void RegisterScreenComponents(engine::ComponentRegistry& registry) {
    // The canvases and the screen components on them are separate fields, because UIManager
    // switches the canvas and calls the component independently. HintsList is bound although it
    // has built-in tips; enemyTextUI is run-time state and isn't.
    registry.Register<UIManager>("UIManager")
        .Field("_mainMenuCanvas", &UIManager::_mainMenuCanvas)
        .Field("_runGameCanvas", &UIManager::_runGameCanvas)
        .Field("_endGameCanvas", &UIManager::_endGameCanvas)
        .Field("_preEndGameCanvas", &UIManager::_preEndGameCanvas)
        .Field("_preEndGame", &UIManager::_preEndGame)
        .Field("_mainMenu", &UIManager::_mainMenu)
        .Field("_runGame", &UIManager::_runGame)
        .Field("_endGame", &UIManager::_endGame)
        .Field("RUNGAME_audio", &UIManager::RUNGAME_audio)
        .Field("clip", &UIManager::clip)
        .Field("Loaderbg", &UIManager::Loaderbg)
        .Field("Hint", &UIManager::Hint)
        .Field("HintsList", &UIManager::HintsList);
    // Keys such as _levelText and _coinText come back under RunGame and EndGame; each chain names
    // the members of its own class.
    registry.Register<MainMenu>("MainMenu")
        .Field("_levelText", &MainMenu::_levelText)
        .Field("_coinText", &MainMenu::_coinText)
        .Field("_playButton", &MainMenu::_playButton)
        .Field("_controlsPanel", &MainMenu::_controlsPanel)
        .Field("_shopCanvas", &MainMenu::_shopCanvas)
        .Field("_shopHomePage", &MainMenu::_shopHomePage)
        .Field("_shopMainPage", &MainMenu::_shopMainPage)
        .Field("_adImage", &MainMenu::_adImage)
        .Field("_priceText", &MainMenu::_priceText)
        .Field("purchasedText", &MainMenu::purchasedText)
        .Field("selectedText", &MainMenu::selectedText)
        .Field("_mainMenuMusic", &MainMenu::_mainMenuMusic)
        .Field("_menuPage", &MainMenu::_menuPage)
        .Field("_priceCoinImage", &MainMenu::_priceCoinImage);
    // TutorialPart is not a field: it starts at 1 in the class and UIManager puts it back at every
    // level end.
    registry.Register<RunGame>("RunGame")
        .Field("_levelText", &RunGame::_levelText)
        .Field("_coinText", &RunGame::_coinText)
        .Field("_enemyPercentText", &RunGame::_enemyPercentText)
        .Field("_barFillImage", &RunGame::_barFillImage)
        .Field("TutorialCanvas", &RunGame::TutorialCanvas)
        .Field("EnemyBar", &RunGame::EnemyBar)
        .Field("Move", &RunGame::Move)
        .Field("Zoom", &RunGame::Zoom)
        .Field("PickUp", &RunGame::PickUp)
        .Field("Throw", &RunGame::Throw)
        .Field("Killenemy", &RunGame::Killenemy)
        .Field("NextButton", &RunGame::NextButton);
    // Only the two hint objects are authored; the overlay looks up the run display, the zoom and
    // the player itself in Start.
    registry.Register<TutorialUI>("TutorialUI")
        .Field("path", &TutorialUI::path)
        .Field("hand", &TutorialUI::hand);
    // The key repeats the member's spelling letter for letter, and content has to use that same
    // spelling.
    registry.Register<PreEndGameUI>("PreEndGameUI")
        .Field("RewardedIntertials", &PreEndGameUI::RewardedIntertials)
        .Field("_timerText", &PreEndGameUI::_timerText);
    registry.Register<EndGame>("EndGame")
        .Field("_levelButton", &EndGame::_levelButton)
        .Field("_nextSprite", &EndGame::_nextSprite)
        .Field("_retrySprite", &EndGame::_retrySprite)
        .Field("_levelText", &EndGame::_levelText)
        .Field("_coinText", &EndGame::_coinText)
        .Field("_nextButton", &EndGame::_nextButton)
        .Field("_nextText", &EndGame::_nextText)
        .Field("_homeButton", &EndGame::_homeButton)
        .Field("_homeText", &EndGame::_homeText)
        .Field("AdRewardPanel", &EndGame::AdRewardPanel)
        .Field("WinSound", &EndGame::WinSound)
        .Field("_passedDecoration", &EndGame::_passedDecoration)
        .Field("_failedDecoration", &EndGame::_failedDecoration)
        .Field("_levelButtonText", &EndGame::_levelButtonText)
        .Field("nextWord", &EndGame::nextWord)
        .Field("retryWord", &EndGame::retryWord);
    // The delay before the button appears is a compile-time constant, so content can't set it
    // here.
    registry.Register<WaitUIscript>("WaitUIscript")
        .Field("Cancel_button", &WaitUIscript::Cancel_button);
    registry.Register<Sound>("Sound")
        .Field("SoundON", &Sound::SoundON)
        .Field("SoundOFF", &Sound::SoundOFF)
        .Field("SoundButton", &Sound::SoundButton);
    // The placement and sway numbers are bound along with the object handles, so the framing can
    // be tuned in content; the shown flag and the sway clock stay private.
    registry.Register<PreviewStage>("PreviewStage")
        .Field("viewportPoint", &PreviewStage::viewportPoint)
        .Field("screenHeightPerMetre", &PreviewStage::screenHeightPerMetre)
        .Field("rewardViewportPoint", &PreviewStage::rewardViewportPoint)
        .Field("rewardScreenHeightPerMetre", &PreviewStage::rewardScreenHeightPerMetre)
        .Field("distance", &PreviewStage::distance)
        .Field("tilt", &PreviewStage::tilt)
        .Field("swayDegrees", &PreviewStage::swayDegrees)
        .Field("swaySeconds", &PreviewStage::swaySeconds)
        .Field("_studio", &PreviewStage::_studio)
        .Field("_backdrop", &PreviewStage::_backdrop)
        .Field("_rewardBackdrop", &PreviewStage::_rewardBackdrop)
        .Field("_dummy", &PreviewStage::_dummy);
}

}  // namespace game
