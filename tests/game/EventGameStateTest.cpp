/*
 * Exercises the state event first by itself and then inside a booted game. A small listener
 * component writes each call down as "name current/previous", so order, skipped listeners and
 * nested announcements can all be read from one list of strings. The first test raises the event
 * by hand on a bare runtime; the second lets a listener change the state in the middle of an
 * announcement.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/EventGameState.h"
#include "game/core/GameManager.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;
using ::testing::ElementsAre;

class EventGameStateTest : public ::testing::Test {
protected:
    EventGameStateTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.GetLog().AddListener([this](std::string_view line) { _log.emplace_back(line); });
    }

    engine::Runtime _runtime;
    std::vector<std::string> _log;
};

// A listener as the game's components are: it subscribes once and never unsubscribes.
class Listener : public engine::Component {
public:
    void Listen(game::EventGameState& event, std::vector<std::string>& calls) {
        // The list is captured by reference, so it must outlive every Raise that can still reach
        // this listener.
        event.Subscribe(*this, [this, &calls](GameState current, GameState previous) {
            calls.push_back(GetGameObject().Name() + " " +
                            std::string(game::GameStateName(current)) + "/" +
                            std::string(game::GameStateName(previous)));
            // Read at call time, so a test may set it after subscribing. The call is recorded
            // before the throw, which is why a failing listener still appears in the list.
            if (fails) {
                throw std::runtime_error("listener broke");
            }
        });
    }
    bool fails = false;
};

TEST_F(EventGameStateTest, StateEventCallsLiveListenersInOrderAndSurvivesAFailingOne) {
    game::EventGameState event;
    event.Raise(GameState::RUNGAME, GameState::MAINMENU);  // nobody listens: nothing happens

    std::vector<std::string> calls;
    Listener& first = _runtime.CreateObject("First").AddComponent<Listener>();
    Listener& broken = _runtime.CreateObject("Broken").AddComponent<Listener>();
    Listener& gone = _runtime.CreateObject("Gone").AddComponent<Listener>();
    Listener& last = _runtime.CreateObject("Last").AddComponent<Listener>();
    for (Listener* listener : {&first, &broken, &gone, &last}) {
        listener->Listen(event, calls);
    }
    broken.fails = true;
    _runtime.Destroy(gone.GetGameObject());
    // The frame lets the destruction take effect. The subscription of "Gone" is still there, since
    // nothing unsubscribes it, yet it must no longer be called.
    _runtime.RunFrame(1.0f / 60.0f);

    // The two states are equal on purpose: the event passes them on without checking for a real
    // change.
    event.Raise(GameState::ENDGAME, GameState::ENDGAME);

    EXPECT_THAT(calls, ElementsAre("First ENDGAME/ENDGAME", "Broken ENDGAME/ENDGAME",
                                   "Last ENDGAME/ENDGAME"));
    // One failure gives one log line, which carries both the object's name and the exception's
    // text.
    ASSERT_EQ(_log.size(), 1u);
    EXPECT_NE(_log[0].find("Broken"), std::string::npos);
    EXPECT_NE(_log[0].find("listener broke"), std::string::npos);
}

TEST_F(EventGameStateTest,
       AListenerThatChangesTheStateIsHeardByEveryoneBeforeTheOuterChangeGoesOn) {
    testsupport::TempDirectory data;
    GameWorld world(data.Path());
    world.Boot();
    game::GameManager& gameManager = world.Game();
    Listener& listener = world.Runtime().CreateObject("Ender").AddComponent<Listener>();
    std::vector<std::string> calls;
    listener.Listen(gameManager.OnGameStateChange, calls);
    // A second subscription of the same component. It reacts to RUNGAME only, so the ENDGAME it
    // causes does not trigger it again.
    gameManager.OnGameStateChange.Subscribe(listener, [&](GameState current, GameState) {
        if (current == GameState::RUNGAME) {
            gameManager.EndGame(false);
        }
    });
    std::vector<std::string> later;
    world.Runtime().CreateObject("Later").AddComponent<Listener>().Listen(
        gameManager.OnGameStateChange, later);
    // Drops what the boot announced, leaving only the changes that StartGame causes.
    world.states.clear();

    gameManager.StartGame();

    EXPECT_THAT(world.states, ElementsAre(StateChange{GameState::RUNGAME, GameState::MAINMENU},
                                          StateChange{GameState::ENDGAME, GameState::RUNGAME}));
    // "Later" subscribed after the listener that ends the game. The nested ENDGAME runs through
    // all listeners before the outer RUNGAME gets to it, so it hears the two in reverse. The
    // world's recorder subscribed first and hears them in their true order.
    EXPECT_THAT(later, ElementsAre("Later ENDGAME/RUNGAME", "Later RUNGAME/MAINMENU"));
}

}  // namespace
}  // namespace gametest
