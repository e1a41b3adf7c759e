#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/levelcheck/LevelCheck.h"
#include "game/levelcheck/LevelCheckReach.h"
#include "game/player/PlayerController.h"

namespace gametest {
namespace {

// A floor and, 4 m ahead of the origin along +z, a step of `height` 4 m deep.
nlohmann::json StepAhead(float height) {
    return nlohmann::json::parse(fmt::format(R"({{"objects": [
        {{"name": "Ground", "position": [0, -0.5, 0],
          "components": [{{"type": "BoxCollider", "size": [40, 1, 40]}}]}},
        {{"name": "Step", "position": [0, {}, 6],
          "components": [{{"type": "BoxCollider", "size": [10, {}, 4]}}]}}]}})",
                                             height / 2.0f, height));
}

// The shipped content (boot scene, enemy, boss and prop templates) and the small levels
// of the fixtures, each made to show one fault, on the whole engine headless.
class LevelCheckTest : public ::testing::Test {
protected:
    LevelCheckTest() {
        platform.GetRuntime().GetLog().SetEchoToStandardError(false);
        game::RegisterGameComponents(platform.Registry());
        // What the boot scene's managers need, as the app provides it.
        content::SoundLibrary::AddTo(platform.Content());
        content::RegisterProceduralTextures(platform.GetRenderer().Textures());
        content::IconSet::AddTo(platform.Ui().Sprites());
        platform.Content().Scan(TOSSFALL_CONTENT_DIR);
        platform.Content().Scan(std::string(TOSSFALL_TEST_FIXTURES) + "/levelcheck");
    }

    // The message of the check's failure; empty when the level passes.
    std::string CheckLevel(const std::string& scene, bool mustBeCompletable = true) {
        try {
            game::LevelCheck::CheckLevel(platform.Content(), {scene, mustBeCompletable});
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return {};
    }

    engine::Platform platform{engine::Platform::Output::Headless};
};

TEST_F(LevelCheckTest, SoundLevelsPass) {
    // A group behind a hedge that the path goes round, up a step the player runs up; a
    // boss level with four props; a boss whose minions wait out of the way until it falls.
    for (const std::string scene : {"SoundLevel", "BossLevel", "BossMinionsStoredAway"}) {
        EXPECT_EQ(CheckLevel(scene), "") << scene;
    }
}

TEST_F(LevelCheckTest, EachFaultNamesTheLevelAndTheObject) {
    struct Case {
        std::string scene;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"EnemyOffMesh",
         {"scenes/EnemyOffMesh.json", "'Group/Astray at (14, 0, 12)'",
          "does not stand on the navigation mesh"}},
        {"EnemyWalledOff",
         {"scenes/EnemyWalledOff.json", "'Group/Penned at (0, 0, 20)'",
          "cannot run from the start"}},
        {"EnemyOnALedge",
         {"scenes/EnemyOnALedge.json", "'Group/Perched at (6, 0.6, 20)'",
          "cannot run from the start"}},
        {"PropsOutOfReach",
         {"scenes/PropsOutOfReach.json", "0 of 3 loose props", "needs 1: one per enemy group (1)"}},
        {"BossShortOfProps",
         {"scenes/BossShortOfProps.json", "2 of 2 loose props",
          "needs 4: one per enemy group (1), at least 4 in a boss level"}},
        {"BossWithoutMinions",
         {"scenes/BossWithoutMinions.json", "'Boss at (0, 0, 16)'", "Boss._smallenemies"}},
        {"BossMinionsReleasedOffTheFloor",
         {"scenes/BossMinionsReleasedOffTheFloor.json", "'Minions/Wide at (4, 0, 16)'",
          "the minion, released at (12, 0, 16) where the boss stands, does not stand on the "
          "navigation mesh"}},
        {"EmptyGroupSlot",
         {"scenes/EmptyGroupSlot.json", "'Group at (0, 0, 12)'", "EnemyGroupBehavior._enemies",
          "member 2 of 2 is empty"}},
        {"MinionsNeverCounted",
         {"scenes/MinionsNeverCounted.json", "'Boss at (0, 0, 16)'",
          "'Crowd' holds no BossGroupBehaviour"}},
        {"BossUnderOffsetParent",
         {"scenes/BossUnderOffsetParent.json", "'Courtyard/Boss at (0, 0, 21)'",
          "minions would appear 5 m from where it falls"}},
        {"NoEnemies", {"scenes/NoEnemies.json", "could never be completed"}},
    };
    for (const Case& c : cases) {
        const std::string message = CheckLevel(c.scene);
        for (const std::string& part : c.named) {
            EXPECT_NE(message.find(part), std::string::npos)
                << c.scene << ": '" << part << "' not in: " << message;
        }
    }
}

TEST_F(LevelCheckTest, AStartOffTheMeshFailsEvenASandbox) {
    // The test scene need not count enemies, but the player must be able to stand in it.
    EXPECT_EQ(CheckLevel("NoEnemies", false), "");
    const std::string offMesh = CheckLevel("StartOffMesh", false);
    EXPECT_NE(offMesh.find("scenes/StartOffMesh.json: the player's start at the origin is not on "
                           "the navigation mesh"),
              std::string::npos)
        << offMesh;
    const std::string noFloor = CheckLevel("NoFloor", false);
    EXPECT_NE(noFloor.find("(the level has no floor to bake one from)"), std::string::npos)
        << noFloor;
}

TEST_F(LevelCheckTest, ThePlayersBodyClimbsWhatHisMeshLetsHimClimb) {
    // The shipped player runs at full speed at a step just within his climb and at one
    // beyond it; the physics decides.
    struct Case {
        float stepHeight;
        bool climbed;
    };
    const Case cases[] = {
        {game::LevelCheckReach::PlayerClimb, true},
        {game::LevelCheckReach::PlayerClimb + 0.1f, false},
    };
    for (const Case& c : cases) {
        const std::string name = "Step" + std::to_string(c.stepHeight);
        platform.Content().AddScene(name, StepAhead(c.stepHeight));
        engine::Scene& scene = Scenes(platform.GetRuntime()).LoadSceneImmediately(name);
        engine::GameObject& player =
            platform.Content().FindTemplate("Player")->InstantiateInto(scene);
        // Its own steering would stop it: the test runs it.
        auto& controller = *player.GetComponent<game::PlayerController>();
        controller.SetEnabled(false);
        auto& body = *player.GetComponent<engine::Rigidbody>();
        for (int frame = 0; frame < 60; ++frame) {
            body.SetVelocity({0.0f, body.Velocity().y, controller._baseSpeed});
            platform.GetRuntime().RunFrame(1.0f / 60.0f);
        }
        EXPECT_EQ(player.Position().z > 8.0f, c.climbed) << "step " << c.stepHeight;
        Scenes(platform.GetRuntime()).UnloadAll();
    }
}

TEST_F(LevelCheckTest, TheCheckLeavesNoSceneLoaded) {
    // A failing check too: validation goes on with a runtime that has played nothing.
    EXPECT_NE(CheckLevel("EnemyWalledOff"), "");
    EXPECT_EQ(CheckLevel("SoundLevel"), "");
    EXPECT_TRUE(Scenes(platform.GetRuntime()).LoadedScenes().empty());
}

TEST_F(LevelCheckTest, EveryLevelTheProgressionReachesIsChecked) {
    using Level = game::LevelCheck::Level;
    const std::vector<Level> levels = game::LevelCheck::ReachableLevels(platform.Content());
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels.front().sceneName, "Level1");
    EXPECT_TRUE(levels.front().mustBeCompletable);
    const Level& celebration = levels[levels.size() - 2];
    EXPECT_EQ(celebration.sceneName, "Level101");
    EXPECT_TRUE(celebration.mustBeCompletable);
    EXPECT_EQ(levels.back().sceneName, "TestScene");
    EXPECT_FALSE(levels.back().mustBeCompletable);
    // The shipped levels pass, and so does the whole run.
    EXPECT_NO_THROW(game::LevelCheck::Run(platform.Content()));
}

}  // namespace
}  // namespace gametest
