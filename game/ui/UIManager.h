#pragma once

#include "game/core/Singleton.h"

namespace game {

// Switches the canvases per game state and relays to the screens. It must be registered
// before the first level request, since that request may already remove the menu's Play
// action. Only that relay is named so far.
class UIManager : public Singleton<UIManager> {
public:
    // Hides the main menu's Play button and controls once every level is done. Does
    // nothing until the menu exists; virtual so that a stand-in can take its place.
    virtual void DisablePlay() {}
};

}  // namespace game
