/*
 * Drives the revive offer and its countdown text. RewardPannel shows the offer and starts the
 * count kept in GameManager; RewardInter_button ends it and sets playerDead. Update acts on that
 * flag by making the player die, and the end screen clears it again.
 */
#include "game/ui/PreEndGameUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/OperationTable.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {

constexpr float ReviveSeconds = 5.0f;

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void PreEndGameUI::DeclareOperations(engine::OperationTable& operations) {
    operations.Add("RewardInter_button", *this, &PreEndGameUI::RewardInter_button);
}

// The first live instance keeps the registration; a later one stays in place unregistered. Once
// the registered one is destroyed the handle tests as empty, so the next to wake can take over.
void PreEndGameUI::Awake() {
    if (!instance) {
        instance = engine::Handle<PreEndGameUI>(*this);
    }
}

void PreEndGameUI::Start() {
    Show(RewardedIntertials, false);
    GameManager* game = GameManager::Instance();
    // The game manager's references come first, with a search through the runtime as the fallback.
    // They are looked up once, so a player created later is not picked up.
    _player = engine::Handle<PlayerController>(
        game != nullptr ? game->Player() : GetRuntime().FindComponent<PlayerController>());
    _enemygroupBehavior = engine::Handle<EnemyGroupBehavior>(
        game != nullptr ? game->GroupBehavior() : GetRuntime().FindComponent<EnemyGroupBehavior>());
}

void PreEndGameUI::Update() {
    TimerText();
    // Repeats every frame until the flag is cleared, so Die must cope with being called again.
    if (playerDead) {
        if (PlayerController* player = _player.Get()) {
            player->Die(player->GetGameObject().Position());
        }
    }
}

void PreEndGameUI::TimerText() {
    engine::Text* timer = _timerText.Get();
    GameManager* game = GameManager::Instance();
    if (timer == nullptr || game == nullptr) {
        return;
    }
    // Fixed point without decimals rounds: 4.6 s reads 5. The last frame takes the
    // countdown a little below zero, which is still no time left: 0, never -0.
    const std::string text = fmt::format("{:.0f}", std::max(game->countDown, 0.0f));
    if (timer->GetText() != text) {
        timer->SetText(text);
    }
}

void PreEndGameUI::RewardPannel() {
    Show(RewardedIntertials, true);
    if (GameManager* game = GameManager::Instance()) {
        game->Startcount = true;
    }
}

// Declining stops the count and puts it back to 5 seconds, because RewardPannel starts the count
// without setting its length. The death itself follows in Update.
void PreEndGameUI::RewardInter_button() {
    playerDead = true;
    Show(RewardedIntertials, false);
    if (GameManager* game = GameManager::Instance()) {
        game->Startcount = false;
        game->countDown = ReviveSeconds;
    }
}

}  // namespace game
