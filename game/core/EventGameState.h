#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Event.h"
#include "game/core/GameState.h"

namespace engine {
class Component;
class Log;
class Object;
}  // namespace engine

namespace game {

// The game manager's state-change event: (new state, previous state). Listeners are
// called synchronously in subscription order; one whose owner has been destroyed (say,
// with an unloaded level) is skipped, so nobody unsubscribes. A listener may change the
// state again from inside its call: that inner change is announced to everyone before
// the outer one goes on.
class EventGameState {
public:
    using Handler = std::function<void(GameState current, GameState previous)>;

    // Called until `listener` is destroyed.
    void Subscribe(engine::Component& listener, Handler handler);
    // For listeners outside the scenes (automation): called until `owner` is destroyed.
    void Subscribe(const engine::Object& owner, engine::Log& log, Handler handler);

    // A listener that fails is logged in one line; the others still hear of the change.
    void Raise(GameState current, GameState previous) const;

    std::size_t ListenerCount() const { return _event.ListenerCount(); }

private:
    engine::Event<GameState, GameState> _event;
};

}  // namespace game
