/*
 * Feeds finger, button, pointer and wheel events into Input and checks the state that game code
 * reads for each frame. A test hands Frame a callback; TestSource calls it with the Input when the
 * runtime polls platform events, and after the frame the test queries `_input`. Events that would
 * cancel out within one frame, such as a quick tap, are expected to spread over several frames.
 * Log lines are collected in `_logLines`, so that tests can check what is reported and what stays
 * silent.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {
// Readable phases in failure messages.
void PrintTo(TouchPhase phase, std::ostream* out) {
    // Indexed by the enum's value, so the names must follow the order of TouchPhase, and a new
    // phase needs an entry here or the lookup runs past the end.
    constexpr const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    *out << names[static_cast<int>(phase)];
}
}  // namespace engine

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pushes the events a test gives it at frame step 1, after the input closed the previous
// frame, as the window and the script runner do.
class TestSource : public engine::FrameService {
public:
    // Keeps a reference, so the Input has to outlive this source.
    explicit TestSource(Input& input) : _input(input) {}
    void PollPlatformEvents(engine::Runtime& /*runtime*/) override {
        if (events) {
            events(_input);
        }
        // Dropped after use, so one callback feeds exactly one frame. The check above is needed
        // because calling an empty std::function throws.
        events = nullptr;
    }
    std::function<void(Input&)> events;

private:
    Input& _input;
};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.GetLog().AddListener(
            [this](std::string_view line) { _logLines.emplace_back(line); });
        // Added ahead of the source, whose events belong after the input has closed the previous
        // frame.
        _runtime.AddService(_input);
        _runtime.AddService(_source);
    }

    // One frame with the given events; afterwards the state reads as game code saw it.
    void Frame(std::function<void(Input&)> events = nullptr) {
        // With the default argument the function is empty and the frame passes without events.
        _source.events = std::move(events);
        _runtime.RunFrame(1.0f / 60.0f);
    }

    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> phases;
        for (int i = 0; i < _input.TouchCount(); ++i) {
            phases.push_back(_input.GetTouch(i).phase);
        }
        return phases;
    }

    // Positions are compared exactly, which holds for the whole numbers used here. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    void ExpectTouch(int index, int fingerId, TouchPhase phase, glm::vec2 position,
                     glm::vec2 delta) {
        ASSERT_LT(index, _input.TouchCount());
        const Touch touch = _input.GetTouch(index);
        EXPECT_EQ(touch.fingerId, fingerId);
        EXPECT_EQ(touch.phase, phase);
        EXPECT_EQ(touch.position, position);
        EXPECT_EQ(touch.deltaPosition, delta);
    }

    // Members are built in this order, and it matters: `_input` needs the runtime's log and
    // `_source` needs `_input`.
    engine::Runtime _runtime;
    Input _input{_runtime.GetLog()};
    TestSource _source{_input};
    std::vector<std::string> _logLines;
};

TEST_F(InputTest, AFingerGoesThroughEveryPhaseWithDeltasSinceTheLastFrame) {
    Frame([](Input& in) { in.FingerDown(0, {100, 200}); });
    ExpectTouch(0, 0, TouchPhase::Began, {100, 200}, {0, 0});

    Frame();
    ExpectTouch(0, 0, TouchPhase::Stationary, {100, 200}, {0, 0});

    // Moves within one frame add up to one delta.
    Frame([](Input& in) {
        in.FingerMove(0, {110, 200});
        in.FingerMove(0, {130, 240});
    });
    ExpectTouch(0, 0, TouchPhase::Moved, {130, 240}, {30, 40});

    // Back where it was at the start of the frame: it did not move.
    Frame([](Input& in) {
        in.FingerMove(0, {150, 240});
        in.FingerMove(0, {130, 240});
    });
    ExpectTouch(0, 0, TouchPhase::Stationary, {130, 240}, {0, 0});

    // The release brings a position of its own, which counts as movement: from (130, 240) to (135,
    // 250) is a delta of (5, 10). The touch is still listed in this frame and gone in the next.
    Frame([](Input& in) { in.FingerUp(0, {135, 250}); });
    ExpectTouch(0, 0, TouchPhase::Ended, {135, 250}, {5, 10});

    Frame();
    EXPECT_EQ(_input.TouchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameStillShowsBeganThenEnded) {
    struct TapCase {
        const char* name;
        std::function<void(Input&)> events;
        glm::vec2 endPosition;
    };
    // Finger 3 is the only touch, so it reads at index 0; index and finger id are different
    // things.
    const TapCase taps[] = {
        {"down, up",
         [](Input& in) {
             in.FingerDown(3, {10, 10});
             in.FingerUp(3, {10, 10});
         },
         {10, 10}},
        {"down, move, up",
         [](Input& in) {
             in.FingerDown(3, {10, 10});
             in.FingerMove(3, {20, 30});
             in.FingerUp(3, {25, 30});
         },
         {25, 30}},
    };
    for (const TapCase& tap : taps) {
        SCOPED_TRACE(tap.name);
        Frame(tap.events);
        // The first frame shows only the press, at the place where it happened; the later move and
        // release are held back.
        ExpectTouch(0, 3, TouchPhase::Began, {10, 10}, {0, 0});

        Frame();
        // The held-back events arrive together: for the second case the delta is (25, 30) - (10,
        // 10) = (15, 20).
        ExpectTouch(0, 3, TouchPhase::Ended, tap.endPosition, tap.endPosition - glm::vec2(10, 10));

        Frame();
        EXPECT_EQ(_input.TouchCount(), 0);
    }
}

TEST_F(InputTest, TwoTapsOfOneFingerInOneFrameBecomeFourFrames) {
    Frame([](Input& in) {
        in.FingerDown(0, {1, 1});
        in.FingerUp(0, {1, 1});
        in.FingerDown(0, {2, 2});
        in.FingerUp(0, {2, 2});
    });
    std::vector<std::pair<TouchPhase, glm::vec2>> seen;
    // The first pass looks at the frame run above, so Frame is called from the second pass on. The
    // fifth frame finds no touch and adds nothing to `seen`.
    for (int frame = 0; frame < 5; ++frame) {
        if (frame > 0) {
            Frame();
        }
        if (_input.TouchCount() == 1) {
            seen.emplace_back(_input.GetTouch(0).phase, _input.GetTouch(0).position);
        }
    }
    EXPECT_THAT(seen, ElementsAre(std::pair(TouchPhase::Began, glm::vec2(1, 1)),
                                  std::pair(TouchPhase::Ended, glm::vec2(1, 1)),
                                  std::pair(TouchPhase::Began, glm::vec2(2, 2)),
                                  std::pair(TouchPhase::Ended, glm::vec2(2, 2))));
    EXPECT_EQ(_input.TouchCount(), 0);
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhasesInTheOrderTheyWentDown) {
    Frame([](Input& in) { in.FingerDown(0, {100, 100}); });
    Frame([](Input& in) {
        in.FingerDown(1, {600, 100});
        in.FingerMove(0, {100, 150});
    });
    ExpectTouch(0, 0, TouchPhase::Moved, {100, 150}, {0, 50});
    ExpectTouch(1, 1, TouchPhase::Began, {600, 100}, {0, 0});

    // Finger 0 still holds index 0 while it reads Ended. A frame later it is gone and finger 1
    // moves down from index 1 to 0, so a finger has to be followed by its id.
    Frame([](Input& in) {
        in.FingerUp(0, {100, 150});
        in.FingerMove(1, {550, 100});
    });
    EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Ended, TouchPhase::Moved));

    Frame();
    ExpectTouch(0, 1, TouchPhase::Stationary, {550, 100}, {0, 0});
}

TEST_F(InputTest, ACancelledFingerReadsCanceledForOneFrame) {
    Frame([](Input& in) { in.FingerDown(0, {5, 5}); });
    Frame([](Input& in) { in.FingerCancel(0, {5, 5}); });
    EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Canceled));
    Frame();
    EXPECT_THAT(Phases(), IsEmpty());
}

TEST_F(InputTest, EventsOfFingersThatAreNotDownAreIgnored) {
    Frame([](Input& in) {
        in.FingerMove(7, {1, 1});
        in.FingerUp(8, {1, 1});
        in.FingerCancel(9, {1, 1});
    });
    EXPECT_EQ(_input.TouchCount(), 0);

    // A second down of a finger that is down moves it.
    Frame([](Input& in) { in.FingerDown(0, {10, 10}); });
    // Reads as Moved with a delta of (10, 0), not as a new Began.
    Frame([](Input& in) { in.FingerDown(0, {20, 10}); });
    ExpectTouch(0, 0, TouchPhase::Moved, {20, 10}, {10, 0});
    // Covers the stray events above as well: they are dropped without a log line.
    EXPECT_THAT(_logLines, IsEmpty());
}

TEST_F(InputTest, MouseButtonsShowPressAndReleaseForOneFrameEach) {
    struct Seen {
        bool down, held, up;
        // ElementsAre compares the entries with this operator.
        bool operator==(const Seen&) const = default;
    };
    // Reads all three queries at once, so each entry in `seen` is one frame in the order down,
    // held, up.
    auto left = [this] {
        return Seen{_input.GetMouseButtonDown(Input::LeftButton),
                    _input.GetMouseButton(Input::LeftButton),
                    _input.GetMouseButtonUp(Input::LeftButton)};
    };
    std::vector<Seen> seen;
    Frame([](Input& in) { in.MouseButtonDown(Input::LeftButton); });
    seen.push_back(left());
    Frame();
    seen.push_back(left());
    Frame([](Input& in) { in.MouseButtonUp(Input::LeftButton); });
    seen.push_back(left());
    Frame();
    seen.push_back(left());
    // A click within one frame is a press, then a release next frame.
    Frame([](Input& in) {
        in.MouseButtonDown(Input::LeftButton);
        in.MouseButtonUp(Input::LeftButton);
    });
    // The button counts as held here although its release came in the same frame; that release
    // shows in the next one.
    seen.push_back(left());
    Frame();
    seen.push_back(left());
    Frame();
    seen.push_back(left());

    EXPECT_THAT(seen, ElementsAre(Seen{true, true, false}, Seen{false, true, false},
                                  Seen{false, false, true}, Seen{false, false, false},
                                  Seen{true, true, false}, Seen{false, false, true},
                                  Seen{false, false, false}));
    EXPECT_FALSE(_input.GetMouseButton(Input::RightButton));
}

TEST_F(InputTest, ButtonsAreIndependentAndTheMouseKeepsItsLastPosition) {
    Frame([](Input& in) {
        in.MouseButtonDown(Input::RightButton);
        in.MouseMove({10, 20});
        // The last move of a frame wins, and unlike the wheel the position stays when no event
        // follows.
        in.MouseMove({30, 40});
    });
    EXPECT_TRUE(_input.GetMouseButtonDown(Input::RightButton));
    EXPECT_FALSE(_input.GetMouseButton(Input::LeftButton));
    EXPECT_EQ(_input.MousePosition(), glm::vec2(30, 40));
    Frame();
    EXPECT_TRUE(_input.GetMouseButton(Input::RightButton));
    EXPECT_EQ(_input.MousePosition(), glm::vec2(30, 40));
}

TEST_F(InputTest, TheWheelReadsForOneFrameOnly) {
    Frame([](Input& in) {
        // Steps within one frame add up: 0.5 + 0.25 = 0.75.
        in.MouseWheel(0.5f);
        in.MouseWheel(0.25f);
    });
    EXPECT_FLOAT_EQ(_input.GetAxis("Mouse ScrollWheel"), 0.75f);
    Frame();
    EXPECT_FLOAT_EQ(_input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, MisuseReadsNothingAndIsLoggedOnce) {
    Frame([](Input& in) { in.FingerDown(0, {1, 1}); });
    // One finger is down, so index 1 is the first invalid one, and ButtonCount is one past the
    // last button. Each misuse returns a neutral value on every round but logs a line only on the
    // first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(_input.GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(_input.GetTouch(1).fingerId, -1);
        EXPECT_FALSE(_input.GetMouseButton(Input::ButtonCount));
    }
    EXPECT_THAT(_logLines, ElementsAre("Input: there is no axis 'Horizontal'; it reads 0",
                                       "Input: GetTouch(1) with 1 touches on the screen",
                                       "Input: there is no mouse button 5"));
}

TEST_F(InputTest, TouchIsSupportedOnlyOnceASourceSaysSo) {
    EXPECT_FALSE(_input.TouchSupported());
    _input.MarkTouchSupported();
    // The mark has to survive the start of a new frame, unlike presses and wheel steps.
    Frame();
    EXPECT_TRUE(_input.TouchSupported());
}

}  // namespace
