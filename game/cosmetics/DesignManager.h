#pragma once

#include "game/core/Singleton.h"

namespace game {

// Skins, celebrations and the sky colours. It reads the save record on its first
// activation, so its first activation must follow the save manager's. Only the sky
// colours that the game manager sets are named so far; they do nothing until the
// cosmetics exist, and are virtual so that a stand-in can take their place.
class DesignManager : public Singleton<DesignManager> {
public:
    virtual void SetNormalColour() {}
    virtual void SetWonColour() {}
    virtual void SetFailedColour() {}
};

}  // namespace game
