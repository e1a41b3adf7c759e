#pragma once

#include "app/automation/autoplay/WorldView.h"

namespace app {

// The world as it will stand when a decision made now starts to steer. The finger is read
// after this frame's physics steps, so the player and the enemies go on as they were for
// the whole frame first: on a long frame they come a good way closer than they look.
class WorldForecast {
public:
    // The built-in player's distances and margins were set at 60 frames a second, with the
    // delay of such a frame inside them; what a frame of `frameSeconds` takes longer is
    // the look ahead that is missing.
    static float LookAheadFor(float frameSeconds);
    // Moves the player (with what he carries) and every enemy on by `seconds` at the
    // velocity each has now.
    static void LookAhead(WorldView& view, float seconds);
};

}  // namespace app
