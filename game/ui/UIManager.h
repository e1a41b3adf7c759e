#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Bindable.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class EndGame;
class MainMenu;
class PreEndGameUI;
class RunGame;

// The screens that show the preview dummy: the shop, and the end screen's level reward.
enum class DummyShowcase { None, Shop, LevelReward };

// Owns the four canvases (menu, run, revive, end) and switches them with the game state;
// shows the loading screen with a tip for the first seconds, plays the run music, and is
// the one door through which the rest of the game reaches the screens. It must be
// registered before the first level request, since that request may already remove the
// menu's Play action.
class UIManager : public Singleton<UIManager>, public engine::Bindable {
public:
    static constexpr float LoaderSeconds = 2.0f;

    // Authored.
    engine::Handle<engine::Canvas> _mainMenuCanvas;
    engine::Handle<engine::Canvas> _runGameCanvas;
    engine::Handle<engine::Canvas> _endGameCanvas;
    engine::Handle<engine::Canvas> _preEndGameCanvas;
    engine::Handle<PreEndGameUI> _preEndGame;
    engine::Handle<MainMenu> _mainMenu;
    engine::Handle<RunGame> _runGame;
    engine::Handle<EndGame> _endGame;
    engine::Handle<engine::AudioSource> RUNGAME_audio;
    std::shared_ptr<engine::AudioClip> clip;
    engine::Handle<engine::GameObject> Loaderbg;
    engine::Handle<engine::Text> Hint;

    // Set once the first level's enemy hint is hidden.
    bool enemyTextUI = false;
    std::vector<std::string> HintsList{"Pinch in/out to Zoom in or out the scene",
                                       "Throw objects when near to the enemy to kill them at once",
                                       "Use big objects to clear the level faster"};

    void HandleGameStateChange(GameState curState, GameState prevState);
    void UpdateEnemyBar(int perc);
    // The shop's price label shows the previewed item as owned.
    void UpdatePurchaseText();
    // Hides the main menu's Play button and controls once every level is done.
    void DisablePlay();
    // Hides the end screen's level-reward panel.
    void CloseLevelRewardPanel();
    void IncTutorialPart();
    void PlayCollisionSound();
    engine::Routine DisableLoader();
    // Where a screen on show presents the preview dummy, if anywhere.
    DummyShowcase PreviewDummyShowcase() const;

    // Makes the tip draw repeatable.
    void SeedRandom(unsigned seed) { _random.seed(seed); }

    void DeclareOperations(engine::OperationTable& operations) override;

protected:
    void Start() override;

private:
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace game
