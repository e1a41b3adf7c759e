#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/core/LevelCheck.h"

namespace gametest {
namespace {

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
    std::string CheckLevel(const std::string& scene) {
        try {
            game::LevelCheck::CheckLevel(platform.Content(), scene);
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return {};
    }

    engine::Platform platform{engine::Platform::Output::Headless};
};

TEST_F(LevelCheckTest, SoundLevelsPass) {
    // A group behind a hedge that the path goes round, up a step the player runs up, and a
    // boss level with four props.
    for (const std::string scene : {"SoundLevel", "BossLevel"}) {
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
        {"EmptyGroupSlot",
         {"scenes/EmptyGroupSlot.json", "'Group at (0, 0, 12)'", "EnemyGroupBehavior._enemies",
          "member 2 of 2 is empty"}},
        {"MinionsNeverCounted",
         {"scenes/MinionsNeverCounted.json", "'Boss at (0, 0, 16)'",
          "'Crowd' holds no BossGroupBehaviour"}},
        {"BossUnderOffsetParent",
         {"scenes/BossUnderOffsetParent.json", "'Courtyard/Boss at (0, 0, 21)'",
          "minions would appear 5 m from where it falls"}},
        {"StartOffMesh", {"scenes/StartOffMesh.json", "start at the origin is not on"}},
        {"NoFloor", {"scenes/NoFloor.json", "no floor"}},
    };
    for (const Case& c : cases) {
        const std::string message = CheckLevel(c.scene);
        for (const std::string& part : c.named) {
            EXPECT_NE(message.find(part), std::string::npos)
                << c.scene << ": '" << part << "' not in: " << message;
        }
    }
}

TEST_F(LevelCheckTest, TheCheckLeavesNoSceneLoaded) {
    // A failing check too: validation goes on with a runtime that has played nothing.
    EXPECT_NE(CheckLevel("EnemyWalledOff"), "");
    EXPECT_EQ(CheckLevel("SoundLevel"), "");
    EXPECT_TRUE(platform.GetRuntime().Scenes().LoadedScenes().empty());
}

TEST_F(LevelCheckTest, EveryLevelTheProgressionReachesIsChecked) {
    const std::vector<std::string> levels = game::LevelCheck::ReachableLevels(platform.Content());
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels.front(), "Level1");
    EXPECT_EQ(levels[levels.size() - 2], "Level101");
    EXPECT_EQ(levels.back(), "TestScene");
    // The shipped levels pass, and so does the whole run.
    EXPECT_NO_THROW(game::LevelCheck::Run(platform.Content()));
}

}  // namespace
}  // namespace gametest
