#pragma once

#include "game/ui/UIManager.h"

namespace game {

// The in-run display is built beside the enemies; these calls reach it once it offers
// them and do nothing before, so the count and completion never wait for the screens.
template <class UI = UIManager>
void RelayEnemyBar(UI& ui, int perc) {
    if constexpr (requires { ui.UpdateEnemyBar(perc); }) {
        ui.UpdateEnemyBar(perc);
    } else {
        (void)ui;
        (void)perc;
    }
}

// Reads and sets the display's "enemy hint already hidden" flag; false and ignored
// until the display has one.
template <class UI = UIManager>
bool EnemyTextShown(const UI& ui) {
    if constexpr (requires { ui.enemyTextUI; }) {
        return ui.enemyTextUI;
    } else {
        (void)ui;
        return false;
    }
}

template <class UI = UIManager>
bool MarkEnemyTextShown(UI& ui) {
    if constexpr (requires { ui.enemyTextUI = true; }) {
        ui.enemyTextUI = true;
        return true;
    } else {
        (void)ui;
        return false;
    }
}

}  // namespace game
