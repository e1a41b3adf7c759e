#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Bindable.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The in-run display: level label, coins, the enemy progress bar and the tutorial hints.
class RunGame : public engine::Component, public engine::Bindable {
public:
    // Authored.
    engine::Handle<engine::Text> _levelText;
    engine::Handle<engine::Text> _coinText;
    engine::Handle<engine::Text> _enemyPercentText;
    engine::Handle<engine::Image> _barFillImage;
    engine::Handle<engine::GameObject> TutorialCanvas;
    engine::Handle<engine::GameObject> EnemyBar;
    engine::Handle<engine::GameObject> Move;
    engine::Handle<engine::GameObject> Zoom;
    engine::Handle<engine::GameObject> PickUp;
    engine::Handle<engine::GameObject> Throw;
    engine::Handle<engine::GameObject> Killenemy;
    engine::Handle<engine::GameObject> NextButton;

    // Tutorial step; back to 1 at every level end.
    int TutorialPart = 1;

    void Setup();
    void UpdateEnemyBar(int perc);
    void UnPause();

    void DeclareOperations(engine::OperationTable& operations) override;

protected:
    void Update() override;
};

}  // namespace game
