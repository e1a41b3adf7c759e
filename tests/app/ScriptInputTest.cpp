/*
 * Plays short input scripts against a real engine runtime and checks what game code would see.
 * Start parses the text and registers the input service and the script runner, then adds an
 * InputReader component whose Update stores one Seen per frame. Run steps the runtime at 60 frames
 * a second, after which the tests compare the recorded frames or the runner's failure text.
 * Several expectations count frames exactly, so they depend on both the step length and the extra
 * frames Run adds after the script ends.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/automation/GameObserver.h"
#include "app/automation/ScriptParser.h"
#include "app/automation/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {
// Readable phases in failure messages.
void PrintTo(TouchPhase phase, std::ostream* out) {
    // Indexed by the numeric value of the phase, so the names must stay in the order of the
    // TouchPhase enumerators. The function sits in the enum's own namespace because GoogleTest
    // finds PrintTo through argument-dependent lookup.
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

// What game code saw of the input in one Update.
struct Seen {
    std::int64_t frame = 0;
    std::vector<Touch> touches;
    bool leftHeld = false;
    // Set in the frame of the release, when leftHeld is already false.
    bool leftUp = false;
    glm::vec2 mouse{0.0f};
    float wheel = 0.0f;
};

// Samples the input inside a component's Update, as game code does. One-frame values such as a
// release or a wheel turn would be lost if a test looked only after the run.
class InputReader : public engine::Component {
public:
    void Update() override {
        const Input* input = GetRuntime().Service<Input>();
        // Without the service no frame is recorded, so frames stays empty for a script started
        // with withInput false.
        if (input == nullptr) {
            return;
        }
        // The initializers are positional and must follow the order of Seen's fields. The touches
        // start empty and are filled by the loop below.
        Seen seen{GetTime().FrameCount(),
                  {},
                  input->GetMouseButton(Input::LeftButton),
                  input->GetMouseButtonUp(Input::LeftButton),
                  input->MousePosition(),
                  input->GetAxis("Mouse ScrollWheel")};
        for (int i = 0; i < input->TouchCount(); ++i) {
            seen.touches.push_back(input->GetTouch(i));
        }
        frames.push_back(seen);
    }
    std::vector<Seen> frames;
};

class ScriptInputTest : public ::testing::Test {
protected:
    // Must come before Run and Phases, which use the runner and reader created here. With
    // withInput false the runner has no Input to act on, which is how the missing service is
    // tested.
    void Start(const std::string& text, bool withInput = true) {
        app::ScriptParser::Result parsed = app::ScriptParser::Parse(text, "test.txt");
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        _runtime.GetLog().SetEchoToStandardError(false);
        if (withInput) {
            _runtime.AddService(_input);
        }
        _runner = std::make_unique<app::ScriptRunner>(parsed.script, _observer, true);
        _runtime.AddService(*_runner);
        _reader = &_runtime.CreateObject("Reader").AddComponent<InputReader>();
    }
    // Runs the script to its end, then `after` more frames.
    void Run(int after = 2) {
        // Stops at 600 frames, ten seconds of game time, so a script that neither finishes nor
        // fails cannot hang the test.
        for (int i = 0; i < 600 && !_runner->Finished() && !_runner->Failed(); ++i) {
            _runtime.RunFrame(1.0f / 60.0f);
        }
        for (int i = 0; i < after; ++i) {
            _runtime.RunFrame(1.0f / 60.0f);
        }
    }
    // (finger, phase) of every touch, frame by frame, from the first frame with one.
    std::vector<std::vector<std::pair<int, TouchPhase>>> Phases() const {
        std::vector<std::vector<std::pair<int, TouchPhase>>> all;
        for (const Seen& seen : _reader->frames) {
            // Only the leading frames without a touch are dropped. A later one stays as an empty
            // entry, which lets tests check that the finger is gone after Ended.
            if (all.empty() && seen.touches.empty()) {
                continue;
            }
            all.emplace_back();
            for (const Touch& touch : seen.touches) {
                all.back().emplace_back(touch.fingerId, touch.phase);
            }
        }
        return all;
    }

    // Declared before _input, whose initializer already asks the runtime for its log. Members are
    // destroyed in reverse, so the runner goes before the observer, the input and the runtime.
    engine::Runtime _runtime;
    Input _input{_runtime.GetLog()};
    app::GameObserver _observer;
    std::unique_ptr<app::ScriptRunner> _runner;
    InputReader* _reader = nullptr;
};

TEST_F(ScriptInputTest, ASwipeBeginsMovesEachFrameAndEndsAfterUp) {
    Start("swipe 100 100 100 700 0.5\nup\n");
    Run();
    ASSERT_FALSE(_runner->Failed()) << _runner->Failure();

    std::vector<Touch> touches;
    for (const Seen& seen : _reader->frames) {
        ASSERT_LE(seen.touches.size(), 1u);
        if (!seen.touches.empty()) {
            touches.push_back(seen.touches[0]);
        }
    }
    // One Began, at least one move and one Ended, so that cutting off both ends below leaves
    // something to look at.
    ASSERT_GE(touches.size(), 3u);
    EXPECT_EQ(touches.front().phase, TouchPhase::Began);
    EXPECT_EQ(touches.front().position, glm::vec2(100, 100));
    EXPECT_EQ(touches.front().deltaPosition, glm::vec2(0, 0));

    // 0.5 s at 60 frames a second: 30 moves of 20 px, the last one exactly on the end.
    const std::vector<Touch> moves(touches.begin() + 1, touches.end() - 1);
    ASSERT_EQ(moves.size(), 30u);
    for (const Touch& move : moves) {
        EXPECT_EQ(move.phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(move.deltaPosition.x, 0.0f);
        EXPECT_NEAR(move.deltaPosition.y, 20.0f, 0.01f);
    }
    // The single steps may carry rounding error, but the final position has to match exactly.
    EXPECT_EQ(moves.back().position, glm::vec2(100, 700));

    EXPECT_EQ(touches.back().phase, TouchPhase::Ended);
    EXPECT_EQ(touches.back().position, glm::vec2(100, 700));
    EXPECT_EQ(touches.back().deltaPosition, glm::vec2(0, 0));
    EXPECT_TRUE(_reader->frames.back().touches.empty());
    EXPECT_TRUE(_input.TouchSupported());
}

TEST_F(ScriptInputTest, TheFirstFingerAlsoDrivesTheMouse) {
    Start("swipe 100 100 100 700 0.5\nup\n");
    Run();
    for (const Seen& seen : _reader->frames) {
        if (!seen.touches.empty()) {
            EXPECT_EQ(seen.mouse, seen.touches[0].position);
            // The release belongs to the Ended frame itself: the button reads as up there and no
            // longer as held.
            EXPECT_EQ(seen.leftUp, seen.touches[0].phase == TouchPhase::Ended);
            EXPECT_EQ(seen.leftHeld, seen.touches[0].phase != TouchPhase::Ended);
        }
    }
}

TEST_F(ScriptInputTest, ADownAndUpInOneFrameStillShowBeganThenEnded) {
    // `+0` runs in the same frame as the line before it.
    Start("down 10 20\n+0 up\n");
    Run();
    // The release is held back one frame, so game code polling once per frame cannot miss the tap.
    // The empty third entry comes from the two frames Run adds.
    EXPECT_THAT(Phases(), ElementsAre(ElementsAre(std::pair(0, TouchPhase::Began)),
                                      ElementsAre(std::pair(0, TouchPhase::Ended)), IsEmpty()));
}

TEST_F(ScriptInputTest, TwoFingersAreReportedSeparately) {
    // One entry per frame: down, down2, both moves together thanks to +0, then up. The 0.05 s
    // delay is three frames at 60 a second, so the second finger is stationary in the up frame and
    // two more before it ends.
    Start("down 100 100\ndown2 600 100\nmove 100 300\n+0 move2 600 300\nup\n+0.05 up2\n");
    Run(1);
    using P = std::pair<int, TouchPhase>;
    const P stay0(0, TouchPhase::Stationary);
    const P stay1(1, TouchPhase::Stationary);
    EXPECT_THAT(Phases(),
                ElementsAre(ElementsAre(P(0, TouchPhase::Began)),
                            ElementsAre(stay0, P(1, TouchPhase::Began)),
                            ElementsAre(P(0, TouchPhase::Moved), P(1, TouchPhase::Moved)),
                            ElementsAre(P(0, TouchPhase::Ended), stay1), ElementsAre(stay1),
                            ElementsAre(stay1), ElementsAre(P(1, TouchPhase::Ended)), IsEmpty()));
    // Eight frames are expected from the first touch on, so sixth from the end is the third, where
    // both fingers moved. Counting from the end is unaffected by frames before the first touch.
    const Seen& moved = _reader->frames[_reader->frames.size() - 6];
    ASSERT_EQ(moved.touches.size(), 2u);
    EXPECT_EQ(moved.touches[1].position, glm::vec2(600, 300));
    EXPECT_EQ(moved.touches[1].deltaPosition, glm::vec2(0, 200));
}

TEST_F(ScriptInputTest, ASwipeOfAFingerThatIsDownStartsFromItsFirstPoint) {
    // The finger at (50, 50) first jumps to the swipe's start and then goes to its end. Even with
    // a duration of 0 the two points are reported as separate Moved frames.
    Start("down 50 50\nswipe 100 100 100 200 0\nup\n");
    Run(1);
    std::vector<std::pair<TouchPhase, glm::vec2>> seen;
    for (const Seen& frame : _reader->frames) {
        if (!frame.touches.empty()) {
            seen.emplace_back(frame.touches[0].phase, frame.touches[0].position);
        }
    }
    EXPECT_THAT(seen, ElementsAre(std::pair(TouchPhase::Began, glm::vec2(50, 50)),
                                  std::pair(TouchPhase::Moved, glm::vec2(100, 100)),
                                  std::pair(TouchPhase::Moved, glm::vec2(100, 200)),
                                  std::pair(TouchPhase::Ended, glm::vec2(100, 200))));
}

TEST_F(ScriptInputTest, TheWheelReadsItsValueForOneFrame) {
    Start("wheel 2.5\n");
    Run();
    std::vector<float> wheel;
    for (const Seen& seen : _reader->frames) {
        wheel.push_back(seen.wheel);
    }
    // The first value is from the frame that runs the line, the other two from the extra frames of
    // Run. A script with only a wheel line leaves touch unsupported.
    EXPECT_THAT(wheel, ElementsAre(2.5f, 0.0f, 0.0f));
    EXPECT_FALSE(_input.TouchSupported());
}

TEST_F(ScriptInputTest, AScriptWithFingersMakesTouchSupportedFromTheFirstFrame) {
    // The finger line is ten seconds away, so the single frame run here cannot reach it. Support
    // must therefore follow from the script's contents, not from a touch having happened.
    Start("+10 down2 1 1\n");
    _runtime.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(_input.TouchSupported());
}

struct BadLine {
    const char* script;
    const char* failure;
};

// The failure names the line and why, which tells the cases apart.
void PrintTo(const BadLine& c, std::ostream* out) {
    *out << c.failure;
}

class ScriptInputFailureTest : public ScriptInputTest,
                               public ::testing::WithParamInterface<BadLine> {};

TEST_P(ScriptInputFailureTest, AFingerLineThatCannotBeCarriedOutFails) {
    Start(GetParam().script);
    Run(0);
    ASSERT_TRUE(_runner->Failed());
    EXPECT_EQ(_runner->Failure(), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptInputFailureTest,
    ::testing::Values(
        BadLine{"up\n", "test.txt:1: up: the first finger is not down"},
        BadLine{"down 1 1\nmove2 5 5\n", "test.txt:2: move2: the second finger is not down"},
        BadLine{"down 1 1\ndown 2 2\n", "test.txt:2: down: the first finger is already down"},
        BadLine{"down2 1 1\nup2\nup2\n", "test.txt:3: up2: the second finger is not down"}));

TEST_F(ScriptInputTest, FingerLinesFailWithoutAnInputService) {
    Start("pause\nswipe 1 1 2 2 0\n", false);
    Run(0);
    ASSERT_TRUE(_runner->Failed());
    EXPECT_EQ(_runner->Failure(), "test.txt:2: swipe: there is no input service to take it");
}

}  // namespace
