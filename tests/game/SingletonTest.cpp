/*
 * Checks how a second copy of a singleton component is turned away: the first keeps its place, the
 * duplicate goes, and the object it sat on stays with its other components. The first test drives
 * a bare runtime with a throwaway singleton, the second a booted game that loads a scene holding a
 * second GameManager. Both run frames before looking at the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraFollow.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;
using ::testing::ElementsAre;

// ElementsAre compares whole lines, so this has to match the logged text character for character.
constexpr const char* DuplicateLine = "[Singleton] nultiple singleton instances found";

class Registrar : public game::Singleton<Registrar> {};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        // Collects every line from here on; the test below then demands that the duplicate message
        // is the only one.
        _runtime.GetLog().AddListener([this](std::string_view line) { _log.emplace_back(line); });
    }

    engine::Runtime _runtime;
    std::vector<std::string> _log;
};

TEST_F(SingletonTest, TheFirstInstanceRegistersAndADuplicateRemovesOnlyItself) {
    EXPECT_FALSE(Registrar::IsInitialized());
    EXPECT_EQ(Registrar::Instance(), nullptr);

    Registrar& first = _runtime.CreateObject("First").AddComponent<Registrar>();
    EXPECT_TRUE(Registrar::IsInitialized());
    EXPECT_EQ(Registrar::Instance(), &first);

    engine::GameObject& other = _runtime.CreateObject("Other");
    other.AddComponent<game::CameraFollow>();
    // A handle rather than a reference, so that the test can still ask about the component after
    // it has been destroyed.
    engine::Handle<Registrar> duplicate(&other.AddComponent<Registrar>());
    _runtime.RunFrame(1.0f / 60.0f);

    EXPECT_THAT(_log, ElementsAre(DuplicateLine));
    EXPECT_FALSE(duplicate);
    EXPECT_NE(other.GetComponent<game::CameraFollow>(), nullptr);
    EXPECT_EQ(Registrar::Instance(), &first);

    _runtime.Destroy(first.GetGameObject());
    _runtime.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(Registrar::IsInitialized());
}

TEST_F(SingletonTest, ALevelWithItsOwnGameManagerLeavesTheRunningGameAlone) {
    testsupport::TempDirectory data;
    GameWorld world(data.Path());
    world.Content().AddScene(
        "Standalone",
        {{"objects",
          nlohmann::json::array(
              {{{"name", "Managers"},
                {"components", nlohmann::json::array(
                                   {{{"type", "GameManager"}}, {{"type", "CameraFollow"}}})}}})}});
    world.Boot();
    game::GameManager* running = &world.Game();
    // Drops the states seen while booting, so that any entry found later comes from the loaded
    // scene.
    world.states.clear();

    Scenes(world.Runtime()).LoadSceneAsync("Standalone");
    world.RunFrames(2);

    EXPECT_EQ(world.LogLinesWith(DuplicateLine), 1);
    EXPECT_EQ(game::GameManager::Instance(), running);
    // It never booted a second game.
    EXPECT_TRUE(world.states.empty());
    engine::GameObject* managers = world.Runtime().FindByName("Managers");
    // Stops here on null, since the checks below go through the pointer.
    ASSERT_NE(managers, nullptr);
    EXPECT_EQ(managers->GetComponent<game::GameManager>(), nullptr);
    EXPECT_NE(managers->GetComponent<game::CameraFollow>(), nullptr);
}

}  // namespace
}  // namespace gametest
