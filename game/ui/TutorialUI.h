#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Bindable.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayerController;
class RunGame;
class ZoomInZoomOut;

// The tutorial level's overlay: the move hint with its path and pointing hand, then the
// stop that shows the kill hint and the button that goes on.
class TutorialUI : public engine::Component, public engine::Bindable {
public:
    // The registered overlay; a destroyed one reads as none.
    static inline engine::Handle<TutorialUI> instance;

    // Authored.
    engine::Handle<engine::GameObject> path;
    engine::Handle<engine::GameObject> hand;

    // Advances the tutorial by one step.
    void UI();
    // Back at the first step: the move hint with its path and hand, the later hints hidden.
    // The overlay lives as long as the app, so every play of the tutorial level needs this.
    void ShowFirstStep();

    void DeclareOperations(engine::OperationTable& operations) override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<RunGame> runGame;
    engine::Handle<ZoomInZoomOut> zoom;
    engine::Handle<PlayerController> _player;
};

}  // namespace game
