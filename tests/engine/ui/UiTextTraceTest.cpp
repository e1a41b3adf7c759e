/*
 * Checks that a text component writes one "text" event to the trace for each change of its
 * content. The fixture opens a trace file before the test body, the test loads a small scene and
 * sets its text, and TextEvents closes the file and parses it back, one JSON object a line.
 * TextEvents must therefore come after the last change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiTestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/components/UiComponents.h"
#include "engine/scene/SceneManager.h"

namespace uitest {
namespace {

using nlohmann::json;

// Text lines of a trace file of the test's own.
class UiTextTrace : public ::testing::Test {
protected:
    UiTextTrace()
        : _path(std::filesystem::temp_directory_path() /
                ("tossfall-ui-trace-" + std::to_string(::getpid()) + ".jsonl")) {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's file.
        _world.GetRuntime().GetTrace().Open(_path.string());
    }
    ~UiTextTrace() override {
        _world.GetRuntime().GetTrace().Close();
        std::filesystem::remove(_path);
    }
    std::vector<json> TextEvents() {
        // Closed first, so that everything written is in the file before it is read.
        _world.GetRuntime().GetTrace().Close();
        std::vector<json> events;
        std::ifstream in(_path);
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line);
            if (event["ev"] == "text") {
                events.push_back(event);
            }
        }
        return events;
    }

    UiTestWorld _world;
    std::filesystem::path _path;
};

TEST_F(UiTextTrace, EveryChangeOfContentIsTracedOnce) {
    engine::ComponentRegistry registry;
    engine::RegisterUiComponents(registry);
    engine::ContentLibrary library(_world.GetRuntime(), registry);
    engine::Scenes(_world.GetRuntime()).BuildScenesFrom(library);
    library.AddScene("Hud", json::parse(R"({"objects": [{"name": "Hud",
        "components": [{"type": "Canvas"}],
        "children": [{"name": "CoinText", "components": [{"type": "Text", "text": "0"}]}]}]})"));
    Scenes(_world.GetRuntime()).LoadSceneImmediately("Hud");
    auto* coins = _world.GetRuntime().FindComponent<engine::Text>();
    ASSERT_NE(coins, nullptr);
    _world.RunFrames(2);

    // Set every frame, as a HUD does; only changes count.
    for (const char* value : {"0", "10", "10", "10", "20", "10"}) {
        // The first "0" equals the text from the scene and leaves no event. The repeats of "10"
        // leave none either, but going back to "10" after "20" is a change, so the loop makes
        // three events.
        coins->SetText(value);
        _world.RunFrames(1);
    }
    coins->GetGameObject().SetActive(false);
    // The fourth event. The object is inactive and no frame runs after this, so the trace can't
    // depend on the text being drawn.
    coins->SetText("30");

    const std::vector<json> events = TextEvents();
    ASSERT_EQ(events.size(), 4u);
    const char* expected[] = {"10", "20", "10", "30"};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["object"], "CoinText");
        EXPECT_EQ(events[i]["text"], expected[i]);
    }
    EXPECT_EQ(coins->GetText(), "30");
}

}  // namespace
}  // namespace uitest
