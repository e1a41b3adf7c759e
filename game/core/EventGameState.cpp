/*
 * Wraps each handler in a guarded call before passing it to the underlying event, which does the
 * ordering and the skipping. The two Subscribe forms differ in where the log and the reported name
 * come from.
 */
#include "game/core/EventGameState.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr const char* ListenerWhat = "OnGameStateChange listener";
}

void EventGameState::Subscribe(engine::Component& listener, Handler handler) {
    // Safe to keep a reference: the event skips the listener once it is destroyed.
    _event.Subscribe(listener, [&listener, handler = std::move(handler)](GameState current,
                                                                         GameState previous) {
        // Log and object name are looked up at each raise, not stored at subscription.
        engine::GuardedCall(listener.GetRuntime().GetLog(), ListenerWhat,
                            listener.GetGameObject().Name(), [&] { handler(current, previous); });
    });
}

void EventGameState::Subscribe(const engine::Object& owner, engine::Log& log, Handler handler) {
    // The log is captured by reference, so it must outlive the last raise that reaches this owner.
    _event.Subscribe(
        owner, [&log, handler = std::move(handler)](GameState current, GameState previous) {
            engine::GuardedCall(log, ListenerWhat, "", [&] { handler(current, previous); });
        });
}

void EventGameState::Raise(GameState current, GameState previous) const {
    _event.Raise(current, previous);
}

}  // namespace game
