/*
 * Shows the lock symbol and disables the throwable once, in Start; an empty handle skips its half.
 */
#include "game/player/CarLocked.h"

#include "engine/ui/Image.h"
#include "game/player/ThrowbableObject.h"

namespace game {

void CarLocked::Start() {
    if (engine::Image* lock = LockedUI.Get()) {
        lock->SetEnabled(true);
    }
    if (ThrowbableObject* throwable = throwbable.Get()) {
        throwable->SetEnabled(false);
    }
}

}  // namespace game
