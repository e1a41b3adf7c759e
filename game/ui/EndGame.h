#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Bindable.h"
#include "engine/ui/Sprite.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The end screen: the result, the coins, next or retry, home, and after every third level
// the offer of a locked item for a rewarded video.
class EndGame : public engine::Component, public engine::Bindable {
public:
    // Authored.
    engine::Handle<engine::Image> _levelButton;
    engine::Sprite _nextSprite;
    engine::Sprite _retrySprite;
    engine::Handle<engine::Text> _levelText;
    engine::Handle<engine::Text> _coinText;
    engine::Handle<engine::Button> _nextButton;
    engine::Handle<engine::GameObject> _nextText;
    engine::Handle<engine::Button> _homeButton;
    engine::Handle<engine::GameObject> _homeText;
    engine::Handle<engine::GameObject> AdRewardPanel;
    engine::Handle<engine::AudioSource> WinSound;
    // Authored look: what is shown only after a completed or only after a failed level,
    // and the next / retry button's word.
    engine::Handle<engine::GameObject> _passedDecoration;
    engine::Handle<engine::GameObject> _failedDecoration;
    engine::Handle<engine::Text> _levelButtonText;
    std::string nextWord = "NEXT";
    std::string retryWord = "RETRY";

    bool LevelCompleted() const { return _levelCompleted; }
    // The level-reward panel is up.
    bool OffersReward() const;

    void ResetLevelButton(bool completed);
    void ShowAdReward();
    void ClaimAD();
    void CancelRewardAd();
    void ChangeLevel();
    void ReturnToMainMenu();

    void DeclareOperations(engine::OperationTable& operations) override;

protected:
    void Start() override;

private:
    // Both buttons, locked while an action is under way.
    void SetButtonsInteractable(bool interactable);

    bool _levelCompleted = false;
};

}  // namespace game
