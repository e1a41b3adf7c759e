#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/RunningGame.h"
#include "support/TempDirectory.h"

namespace {

using nlohmann::json;
using testsupport::RunningGame;
using testsupport::TempDirectory;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Reads the running game's trace up to the first event that `wanted` accepts; false when
// the trace ended first.
bool ReadUntil(RunningGame& game, const std::function<bool(const json&)>& wanted) {
    for (json event = game.NextEvent(); !event.is_null(); event = game.NextEvent()) {
        if (wanted(event)) {
            return true;
        }
    }
    return false;
}

bool IsLog(const json& event, const std::string& text) {
    return event["ev"] == "log" && event["text"] == text;
}

bool IsLoaded(const json& event, const std::string& scene) {
    return event["ev"] == "scene" && event["action"] == "loaded" && event["name"] == scene;
}

// A run under --watch while its content files are edited: each kind of file reloads the
// level; a broken file pauses the run with the error --validate gives, and fixing it
// goes on.
TEST(WatchCli, AnEditedFileReloadsTheLevelAndABrokenOneShowsItsErrorUntilFixed) {
    const TempDirectory content;
    std::filesystem::copy(TOSSFALL_CONTENT_DIR, content.Path(),
                          std::filesystem::copy_options::recursive);
    const TempDirectory data;
    // The limit only ends a run that the test would otherwise wait on for ever.
    RunningGame game(TOSSFALL_EXECUTABLE, data.Path(),
                     {"--watch", "--content", content.Path().string(), "--max-seconds", "50000"});
    std::string firstMesh;
    ASSERT_TRUE(ReadUntil(game, [&firstMesh](const json& event) {
        if (event["ev"] == "log" && event["text"].get<std::string>().starts_with("Navigation")) {
            firstMesh = event["text"];
        }
        return event["ev"] == "state" && event["cur"] == "MAINMENU";
    }));
    ASSERT_FALSE(firstMesh.empty());

    // The level without its second floor: it starts again on the new one.
    const std::filesystem::path level = content.Path() / "scenes" / "Level1.json";
    const std::string sound = ReadFile(level);
    json smaller = json::parse(sound);
    auto& objects = smaller["objects"];
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [](const json& object) { return object.value("name", "") == "Ground (2)"; }),
        objects.end());
    WriteFile(level, smaller.dump(2));
    std::string secondMesh;
    ASSERT_TRUE(ReadUntil(game, [&secondMesh](const json& event) {
        if (event["ev"] == "log" && event["text"].get<std::string>().starts_with("Navigation")) {
            secondMesh = event["text"];
        }
        return IsLoaded(event, "Level1");
    }));
    EXPECT_NE(secondMesh, firstMesh);

    for (const char* file : {"scenes/Level1.json", "templates/Barrel.json", "materials/Barrel.json",
                             "animators/Character.json"}) {
        SCOPED_TRACE(file);
        const std::filesystem::path path = content.Path() / file;
        // Saved again as an editor would, the same content laid out anew.
        WriteFile(path, json::parse(ReadFile(path)).dump(4));
        ASSERT_TRUE(ReadUntil(game, [file](const json& event) {
            return IsLog(event, std::string("Watch: ") + file + " changed; the level starts again");
        }));
        ASSERT_TRUE(ReadUntil(game, [](const json& event) { return IsLoaded(event, "Level1"); }));
    }

    WriteFile(level, R"({"objects": [{"name": "Crate", "components": [{"type": "Cratee"}]}]})");
    json error;
    ASSERT_TRUE(ReadUntil(game, [&error](const json& event) {
        error = event;
        return event["ev"] == "error";
    }));
    const TempDirectory validateData;
    const testsupport::GameRun validate =
        testsupport::RunGame(TOSSFALL_EXECUTABLE, validateData.Path(),
                             "--validate --content '" + content.Path().string() + "'");
    EXPECT_EQ(validate.exitCode, 2);
    ASSERT_FALSE(validate.Events("error").empty());
    EXPECT_EQ(error["text"], validate.Events("error").front()["text"]);
    EXPECT_NE(error["text"].get<std::string>().find("Cratee"), std::string::npos);
    ASSERT_TRUE(ReadUntil(game, [&error](const json& event) {
        return event["ev"] == "text" && event["object"] == "ContentErrorText" &&
               event["text"] == error["text"];
    }));

    WriteFile(level, sound);
    ASSERT_TRUE(ReadUntil(game, [](const json& event) {
        return IsLog(event, "Watch: the content is sound again; the run goes on");
    }));
    ASSERT_TRUE(ReadUntil(game, [](const json& event) { return IsLoaded(event, "Level1"); }));

    const int status = game.SignalAndWait(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
