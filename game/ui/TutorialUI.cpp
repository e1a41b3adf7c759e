/*
 * Steps the tutorial level's hints forward through a counter that lives in RunGame, not here. UI
 * advances the counter and applies the effects of the step it reaches, while ShowFirstStep only
 * restores the visible hints. UIManager resets the counter and calls ShowFirstStep together at a
 * level's end, which keeps the two in step.
 */
#include "game/ui/TutorialUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/OperationTable.h"
#include "game/camera/ZoomInZoomOut.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/RunGame.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void TutorialUI::DeclareOperations(engine::OperationTable& operations) {
    operations.Add("UI", *this, &TutorialUI::UI);
}

void TutorialUI::Awake() {
    // The first living overlay keeps the slot; once it is destroyed the handle tests as empty and
    // a later one can take over.
    if (!instance) {
        instance = engine::Handle<TutorialUI>(*this);
    }
}

void TutorialUI::Start() {
    runGame = engine::Handle<RunGame>(GetRuntime().FindComponent<RunGame>(true));
    zoom = engine::Handle<ZoomInZoomOut>(GetRuntime().FindComponent<ZoomInZoomOut>());
    _player = engine::Handle<PlayerController>(
        GameManager::IsInitialized() ? GameManager::Instance()->Player()
                                     : GetRuntime().FindComponent<PlayerController>());
    ShowFirstStep();
}

void TutorialUI::ShowFirstStep() {
    if (RunGame* run = runGame.Get()) {
        Show(run->NextButton, false);
        Show(run->Killenemy, false);
        Show(run->Move, true);
        Show(run->Zoom, false);
        Show(run->PickUp, false);
        Show(run->Throw, false);
    }
    Show(path, true);
    Show(hand, true);
}

void TutorialUI::UI() {
    RunGame* run = runGame.Get();
    if (run == nullptr) {
        GetRuntime().GetLog().Error("TutorialUI: no in-run display to drive");
        return;
    }
    // From 1, the first call gives 2 and clears the move hint, the second gives 3 and freezes the
    // game. Later calls only count. UIManager::IncTutorialPart raises the same counter without
    // these effects.
    ++run->TutorialPart;
    if (run->TutorialPart == 2) {
        Show(run->Move, false);
        Show(path, false);
        Show(hand, false);
        if (UIManager* ui = UIManager::Instance()) {
            ui->enemyTextUI = false;
        }
    } else if (run->TutorialPart == 3) {
        // The game waits here until the next button un-pauses it.
        GetTime().SetTimeScale(0.0f);
        Show(run->Killenemy, true);
        Show(run->NextButton, true);
    }
}

}  // namespace game
