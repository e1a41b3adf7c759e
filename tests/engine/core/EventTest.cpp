/*
 * Checks the order and timing with which an event calls its listeners. Listeners append to a list
 * of calls, and the test compares that list after one or more raises. The cases cover removal,
 * listeners tied to a component's life, raises from inside a listener, and changes to the
 * subscriptions while a raise is running.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/HookRecorder.h"

namespace enginetest {
namespace {

using engine::Event;
using ::testing::ElementsAre;

TEST(EventTest, RaiseCallsListenersInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("1:" + s + std::to_string(n)); });
    event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("2:" + s + std::to_string(n)); });
    event.Subscribe(
        [&](int n, const std::string& s) { calls.push_back("3:" + s + std::to_string(n)); });

    event.Raise(7, "x");

    EXPECT_THAT(calls, ElementsAre("1:x7", "2:x7", "3:x7"));
}

TEST(EventTest, RaiseWithNoListenersDoesNothing) {
    Event<int> event;
    // Reaching the next line is part of the check: an event nobody listens to can be raised
    // freely.
    event.Raise(1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(EventTest, UnsubscribedListenerIsNotCalled) {
    Event<> event;
    std::vector<std::string> calls;
    const auto first = event.Subscribe([&] { calls.push_back("first"); });
    event.Subscribe([&] { calls.push_back("second"); });

    event.Unsubscribe(first);
    event.Unsubscribe(first);  // twice is harmless
    event.Raise();

    EXPECT_THAT(calls, ElementsAre("second"));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, ListenersOfDestroyedOwnersAreSkipped) {
    // Declared before the runtime so that it outlives the recorders writing to it.
    HookLog log;
    engine::Runtime runtime;
    runtime.GetLog().SetEchoToStandardError(false);
    Recorder& owner = runtime.CreateObject("Owner").AddComponent<Recorder>(log, "Owner");
    Recorder& other = runtime.CreateObject("Other").AddComponent<Recorder>(log, "Other");
    Event<> event;
    std::vector<std::string> calls;
    // Ties the listener to a component, so it falls silent once that component is destroyed, with
    // no Unsubscribe call. The third listener has no owner and is always called.
    event.Subscribe(owner, [&] { calls.push_back("owner"); });
    event.Subscribe(other, [&] { calls.push_back("other"); });
    event.Subscribe([&] { calls.push_back("ownerless"); });

    runtime.Destroy(owner.GetGameObject());
    event.Raise();  // still alive until the end of the frame
    runtime.RunFrame(FrameSeconds);
    event.Raise();

    // The first raise reaches all three, as the owner is only marked for destruction; the second,
    // after the frame, reaches two.
    EXPECT_THAT(calls, ElementsAre("owner", "other", "ownerless", "other", "ownerless"));
}

TEST(EventTest, AnInnerRaiseCompletesBeforeTheOuterGoesOn) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int depth) {
        calls.push_back("first:" + std::to_string(depth));
        // Stops the recursion after one level: depth 0 raises depth 1, which raises nothing. Both
        // listeners hear 1 before the second hears 0.
        if (depth == 0) {
            event.Raise(1);
        }
    });
    event.Subscribe([&](int depth) { calls.push_back("second:" + std::to_string(depth)); });

    event.Raise(0);

    EXPECT_THAT(calls, ElementsAre("first:0", "first:1", "second:1", "second:0"));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared apart from the Subscribe call because the listener captures it by reference and
    // needs the id that Subscribe returns.
    Event<>::SubscriptionId oneShot = 0;
    oneShot = event.Subscribe([&] {
        calls.push_back("oneShot");
        event.Unsubscribe(oneShot);
        // Added during the raise, so it is first heard in the next one, after steady, which
        // subscribed earlier. Its creator has removed itself by then, so it is added just once.
        event.Subscribe([&] { calls.push_back("late"); });
    });
    event.Subscribe([&] { calls.push_back("steady"); });

    event.Raise();
    EXPECT_THAT(calls, ElementsAre("oneShot", "steady"));
    calls.clear();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("steady", "late"));
}

TEST(EventTest, ListenerMayUnsubscribeAnotherThatWouldRunLater) {
    // The raise works on a snapshot, so the removed listener still hears this one.
    Event<> event;
    std::vector<std::string> calls;
    // Filled in after the first listener is made but before the raise, so the captured reference
    // holds the real id when it is used.
    Event<>::SubscriptionId second = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back("second"); });

    event.Raise();
    event.Raise();

    EXPECT_THAT(calls, ElementsAre("first", "second", "first"));
}

}  // namespace
}  // namespace enginetest
