/*
 * Runs the debug overlay on a headless platform and checks when its label exists and when its text
 * changes. The overlay is a runtime service, so each test switches it, steps some frames and then
 * looks the label up by name in the runtime.
 */
#include "app/overlay/DebugOverlay.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

class DebugOverlayTest : public ::testing::Test {
protected:
    DebugOverlayTest() { _platform.GetRuntime().AddService(_overlay); }
    ~DebugOverlayTest() override {
        // The service must leave the runtime here, because _overlay is destroyed before _platform.
        Scenes(_platform.GetRuntime()).UnloadAll();
        _platform.GetRuntime().RemoveService(_overlay);
    }

    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            _platform.GetRuntime().RunFrame(1.0f / 60.0f);
        }
    }

    // The overlay's text while it is shown, else null.
    const engine::Text* ShownText() {
        // Looked up on each call; a pointer from here should not be kept across a toggle.
        const engine::GameObject* label = _platform.GetRuntime().FindByName(DebugOverlay::TextName);
        return label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
    }

    engine::Platform _platform{engine::Platform::Output::Headless};
    DebugOverlay _overlay{_platform};
};

TEST_F(DebugOverlayTest, NothingIsBuiltUntilItIsShown) {
    RunFrames(3);
    EXPECT_EQ(ShownText(), nullptr);
}

TEST_F(DebugOverlayTest, ShownItWritesTheNumbersAndATogglePutsItAwayAndBack) {
    _overlay.SetShown(true);
    RunFrames(2);
    const engine::Text* text = ShownText();
    ASSERT_NE(text, nullptr);
    // Timings differ between runs, so only their labels are checked, while the counts of this
    // empty game are 0.
    for (const char* part : {" fps  p99 ", "draws 0", "physics ", "navigation ", "game ", "render ",
                             "quality high", "enemies 0  awake 0"}) {
        EXPECT_NE(text->GetText().find(part), std::string::npos) << part << " in\n"
                                                                 << text->GetText();
    }
    _overlay.Toggle();
    RunFrames(1);
    EXPECT_EQ(ShownText(), nullptr);
    _overlay.Toggle();
    RunFrames(1);
    EXPECT_NE(ShownText(), nullptr);
}

TEST_F(DebugOverlayTest, TheNumbersHoldStillBetweenRefreshes) {
    _overlay.SetShown(true);
    RunFrames(2);
    // A copy, so that a later refresh of the label cannot change it.
    const std::string first = ShownText()->GetText();
    // Frame times differ from frame to frame; the text holds still until it is due.
    RunFrames(10);
    // Holds only while these ten frames fit between two refreshes.
    EXPECT_EQ(ShownText()->GetText(), first);
}

}  // namespace
}  // namespace app
