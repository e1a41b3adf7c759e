/*
 * Hides the cancel button at the start and reveals it CancelDelaySeconds after the overlay is
 * enabled.
 */
#include "game/ui/WaitUIscript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace game {

void WaitUIscript::Start() {
    if (engine::GameObject* cancel = Cancel_button.Get()) {
        cancel->SetActive(false);
    }
}

void WaitUIscript::OnEnable() {
    if (_wait) {
        return;
    }
    // The handle lets the callback do nothing if the overlay has been destroyed meanwhile.
    engine::Handle<WaitUIscript> self(*this);
    _wait = StartRoutine(engine::Routine().Wait(CancelDelaySeconds).Then([self] {
        if (WaitUIscript* overlay = self.Get()) {
            if (engine::GameObject* cancel = overlay->Cancel_button.Get()) {
                cancel->SetActive(true);
            }
        }
    }));
}

void WaitUIscript::OnDisable() {
    if (_wait) {
        // Stops a wait still running, and the reset lets the next enable start a full one.
        StopRoutine(*_wait);
        _wait.reset();
    }
}

}  // namespace game
