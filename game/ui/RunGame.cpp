/*
 * Fills the in-run display when UIManager enters a run, then keeps the coin label current every
 * frame. Setup splits the tutorial level, which shows its canvas and no enemy bar, from the other
 * levels, which start with the bar at zero. UnPause is bound by name and undoes the freeze that
 * TutorialUI::UI sets at its third step.
 */
#include "game/ui/RunGame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationTable.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/ui/TutorialUI.h"

namespace game {

namespace {

constexpr int TutorialLevel = 1;

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

bool HidesEnemyBar(int level) {
    // The boss levels show the boss's own bar instead.
    return level == 9 || level == 17;
}

}  // namespace

void RunGame::DeclareOperations(engine::OperationTable& operations) {
    operations.Add("UnPause", *this, &RunGame::UnPause);
}

void RunGame::Setup() {
    GameManager* game = GameManager::Instance();
    // Without a GameManager the level is 0, which takes the ordinary path below.
    const int level = game != nullptr ? game->CurrentLevelIndex() : 0;
    if (level == TutorialLevel) {
        if (TutorialUI* tutorial = TutorialUI::instance.Get()) {
            Show(tutorial->hand, true);
        }
        Show(TutorialCanvas, true);
        if (engine::Text* label = _levelText.Get()) {
            label->SetText("Tutorial");
        }
        Show(EnemyBar, false);
        return;
    }
    Show(TutorialCanvas, false);
    Show(EnemyBar, true);
    if (engine::Text* label = _levelText.Get()) {
        // The number comes from the save, not from the current level index: a stored 5 reads
        // "LEVEL 5", and no save manager gives "LEVEL 0".
        const int completed = SaveManager::IsInitialized()
                                  ? SaveManager::Instance()->LocalSave().lastCompletedLevel
                                  : 0;
        label->SetText("LEVEL " + std::to_string(completed));
    }
    const bool hidden = HidesEnemyBar(level);
    if (engine::Image* fill = _barFillImage.Get()) {
        fill->SetEnabled(!hidden);
    }
    Show(EnemyBar, !hidden);
    // Clears what the previous run left in the percentage and the fill.
    UpdateEnemyBar(0);
}

void RunGame::UpdateEnemyBar(int perc) {
    if (engine::Text* text = _enemyPercentText.Get()) {
        text->SetText(std::to_string(perc) + "%");
    }
    if (engine::Image* fill = _barFillImage.Get()) {
        // The cast comes before the division, since whole-number division would give 0 for
        // anything below 100; 45 becomes 0.45.
        fill->fillAmount = static_cast<float>(perc) / 100.0f;
    }
}

void RunGame::UnPause() {
    GetTime().SetTimeScale(1.0f);
}

void RunGame::Update() {
    if (engine::Text* coins = _coinText.Get(); coins != nullptr && GameManager::IsInitialized()) {
        const std::string text = std::to_string(GameManager::Instance()->Coins());
        // Compared first, so the label is written only when the amount has changed.
        if (coins->GetText() != text) {
            coins->SetText(text);
        }
    }
}

}  // namespace game
