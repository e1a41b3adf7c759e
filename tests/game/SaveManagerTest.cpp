/*
 * Checks what the game remembers between runs, first as text and then as files. The record tests
 * turn a save into JSON and back without a game. The fixture tests start the game on a temporary
 * directory, change progress through the save manager or the game manager, send a trigger such as
 * a pause, and look at the file contents and at how often each file was written. Stopping and
 * starting again on the same directory stands for the next launch. The last test does without a
 * directory and checks that progress still lasts for the run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "game/core/Save.h"
#include "game/core/SaveManager.h"
#include "tests/game/CoinBalance.h"
#include "tests/game/GameWorld.h"
#include "tests/support/AsideNames.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;
using game::Save;
using ::testing::ElementsAre;

// The literals join into one line without spaces, and the comparison is exact: a renamed key,
// another order or added whitespace fails the test.
constexpr const char* NewRecordText =
    R"({"lastCompletedLevel":0,"player_selectedSkin":0,"player_unlockedSkins":[0],)"
    R"("selectedCelebration":0,"unlockedCelebrations":[0],"enemy_selectedSkin":0,)"
    R"("enemy_unlockedSkins":[0]})";

TEST(SaveRecord, NewRecordIsCompactWithTheSevenKeysInOrder) {
    EXPECT_EQ(Save{}.ToJson(), NewRecordText);
}

// The values include a doubled skin, an unsorted list, an empty list and a selected skin of -1.
// Reading must not tidy up any of them.
TEST(SaveRecord, ReadsBackWhatItWroteDuplicatesAndOrderKept) {
    Save save;
    save.lastCompletedLevel = 12;
    save.player_selectedSkin = 3;
    save.player_unlockedSkins = {0, 3, 3, 1};
    save.selectedCelebration = 2;
    save.unlockedCelebrations = {0, 2};
    save.enemy_selectedSkin = -1;
    save.enemy_unlockedSkins = {};
    std::string problem;
    EXPECT_EQ(Save::FromJson(save.ToJson(), problem), save) << problem;
}

TEST(SaveRecord, MissingKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
    std::string problem;
    const std::optional<Save> save =
        Save::FromJson(R"({"lastCompletedLevel":4,"coins":99,"extra":{"a":[1]}})", problem);
    ASSERT_TRUE(save) << problem;
    Save expected;
    expected.lastCompletedLevel = 4;
    EXPECT_EQ(*save, expected);
}

TEST(SaveRecord, AnythingElseIsNotASave) {
    // One bad value refuses the whole record; nothing is replaced by a default. 4294967296 is 2 to
    // the power of 32: cut down to 32 bits it would become 0 and pass for a new game. A null list
    // is refused as well, although a missing one is fine.
    const char* const texts[] = {
        "",
        "not json",
        R"({"lastCompletedLevel":1)",
        "[0, 1]",
        R"({"lastCompletedLevel":"3"})",
        R"({"lastCompletedLevel":1.5})",
        R"({"lastCompletedLevel":4294967296})",
        R"({"lastCompletedLevel":-1})",
        // The next level's index would not fit.
        R"({"lastCompletedLevel":2147483647})",
        R"({"player_selectedSkin":true})",
        R"({"player_unlockedSkins":0})",
        R"({"unlockedCelebrations":[0,"1"]})",
        R"({"enemy_unlockedSkins":null})",
    };
    for (const char* text : texts) {
        std::string problem;
        EXPECT_FALSE(Save::FromJson(text, problem)) << text;
        // The reader has to say why it refused the text, not just return nothing.
        EXPECT_FALSE(problem.empty()) << text;
    }
}

TEST(SaveRecord, TheLargestCountThatCanStillGoOnLoads) {
    std::string problem;
    const std::optional<Save> save =
        Save::FromJson(R"({"lastCompletedLevel":2147483646})", problem);
    ASSERT_TRUE(save) << problem;
    // The next level is the count plus one, so 2147483646 leads to 2147483647, the largest 32-bit
    // int. One more completed level would leave no room for that index.
    EXPECT_EQ(save->lastCompletedLevel, Save::MostCompletedLevels);
}

class SaveManagerTest : public ::testing::Test {
protected:
    GameWorld& Start(GameWorld::Setup setup = {}) {
        // The old world must be gone before the new one is built: its shutdown can still write to
        // the directory that the new one reads.
        _world.reset();
        _world = std::make_unique<GameWorld>(_data.Path(), setup);
        // Added before the boot, so writes made while booting count as well.
        engine::Files(_world->Runtime()).AddWriteListener([this](std::string_view file) {
            _writes.emplace_back(file);
        });
        _world->Boot();
        return *_world;
    }
    // The app is gone: everything is destroyed as at exit.
    void Stop() { _world.reset(); }

    // Counts since the start of the test, over every world it started, as `_writes` isn't cleared
    // in between. The name must match exactly, so a copy kept aside under a longer name doesn't
    // count as `data.save`.
    int WritesOf(const std::string& file) const {
        int count = 0;
        for (const std::string& written : _writes) {
            count += written == file ? 1 : 0;
        }
        return count;
    }

    testsupport::TempDirectory _data;
    // Before the world: its destruction still writes.
    std::vector<std::string> _writes;
    std::unique_ptr<GameWorld> _world;
};

TEST_F(SaveManagerTest, FirstBootStartsTheTutorialAndWritesNothingUntilAChangeMeetsATrigger) {
    GameWorld& world = Start();
    EXPECT_TRUE(world.Saves().FirstBoot());
    EXPECT_EQ(world.Saves().GetNextLevel(), 1);
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level1");

    // Both are triggers, but the record has no change yet, so neither writes it.
    world.Runtime().SendApplicationPause(true);
    world.Runtime().SendApplicationFocus(false);
    world.RunFrames(3);
    EXPECT_FALSE(_data.Exists("data.save"));

    world.Saves().SetPlayerSkin(2);
    EXPECT_FALSE(_data.Exists("data.save"));
    // Coming back from a pause or regaining focus is no trigger, even with a change waiting. Only
    // the pause further down writes the file.
    world.Runtime().SendApplicationPause(false);
    world.Runtime().SendApplicationFocus(true);
    EXPECT_FALSE(_data.Exists("data.save"));

    world.Runtime().SendApplicationPause(true);
    // Skin 2 is selected but the unlocked list still holds only 0: selecting a skin doesn't unlock
    // it.
    EXPECT_EQ(_data.Read("data.save"),
              R"({"lastCompletedLevel":0,"player_selectedSkin":2,"player_unlockedSkins":[0],)"
              R"("selectedCelebration":0,"unlockedCelebrations":[0],"enemy_selectedSkin":0,)"
              R"("enemy_unlockedSkins":[0]})");
}

TEST_F(SaveManagerTest, ThreeCompletionsThenPauseAndTheNextStartOpensLevelFour) {
    // Five levels, so that level 4 is an ordinary one; with the default three the second start
    // would open Level101.
    GameWorld& first = Start({.totalLevels = 5});
    for (int level = 1; level <= 3; ++level) {
        first.PlayLevel(level);
        first.Game().EndGame(true);
    }
    first.Runtime().SendApplicationPause(true);
    std::string problem;
    const std::optional<Save> saved = Save::FromJson(_data.Read("data.save"), problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(saved->lastCompletedLevel, 3);
    Stop();

    GameWorld& second = Start({.totalLevels = 5});
    EXPECT_FALSE(second.Saves().FirstBoot());
    EXPECT_EQ(second.Saves().GetNextLevel(), 4);
    EXPECT_EQ(second.Game().CurrentLevelName(), "Level4");
    // The coins went to the preferences on the same pause.
    EXPECT_EQ(second.Game().Coins(), 1000 + 500 + 500);
}

TEST_F(SaveManagerTest, ProgressCountsCompletionsAlsoOfTheCelebrationLevel) {
    GameWorld& world = Start();
    world.PlayLevel(4);
    world.Game().EndGame(true);
    world.Game().LoadNextLevel(true, -1);
    ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));
    world.Game().EndGame(true);
    // Two completions give 2, although both were of the level with index 101: the count goes up by
    // one each time and isn't taken from the level's index.
    EXPECT_EQ(world.Saves().LocalSave().lastCompletedLevel, 2);
}

TEST_F(SaveManagerTest, ACountAtItsLargestStaysThereAndTheNextStartGoesOn) {
    _data.Write("data.save", R"({"lastCompletedLevel":2147483646})");
    GameWorld& world = Start();
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level101");
    // Already at the limit, the count must not go up. At 2147483647 the next start would refuse
    // the file, put it aside and begin again at level 1, which the checks after the restart rule
    // out.
    world.Saves().LevelCompleted();
    EXPECT_EQ(world.Saves().LocalSave().lastCompletedLevel, Save::MostCompletedLevels);
    Stop();

    GameWorld& again = Start();
    EXPECT_FALSE(again.Saves().FirstBoot());
    EXPECT_EQ(again.Game().CurrentLevelName(), "Level101");
    EXPECT_FALSE(_data.Exists("data.save.corrupt"));
}

// The system may kill a game in the background without a word: what the player would lose
// is on disk at the end of the frame it happens in.
TEST_F(SaveManagerTest, ACompletedLevelIsWrittenWithItsCoinsAtTheEndOfItsFrame) {
    GameWorld& world = Start();
    world.PlayLevel(1);

    world.Game().EndGame(true);
    // As the last kill does: its coins come after the completion, in the same frame.
    world.Game().AddCoins(10);
    // The write waits for the end of the frame. Done within `EndGame`, it would miss the coins
    // added after it or need a second write.
    EXPECT_FALSE(_data.Exists("data.save"));
    world.RunFrames(1);

    std::string problem;
    const std::optional<Save> saved = Save::FromJson(_data.Read("data.save"), problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(saved->lastCompletedLevel, 1);
    // A new `Preferences` over the files shows what was stored, not what the running game holds in
    // memory. 1000 coins for level 1 and the 10 added make 1010.
    EXPECT_EQ(engine::Preferences(engine::Files(world.Runtime())).GetInt("Coin", 0), 1010);
    EXPECT_EQ(WritesOf("data.save"), 1);
    EXPECT_EQ(WritesOf("prefs.json"), 1);

    // Once per moment: later frames and triggers with nothing new write nothing.
    world.RunFrames(10);
    world.Runtime().SendApplicationPause(true);
    EXPECT_EQ(WritesOf("data.save"), 1);
    EXPECT_EQ(WritesOf("prefs.json"), 1);
}

TEST_F(SaveManagerTest, UnlocksAreWrittenOnceAFrameAndASelectionAloneWaitsForATrigger) {
    GameWorld& world = Start();
    // A selection marks the record as changed but asks for no write at the end of the frame, so
    // three frames pass without a file.
    world.Saves().SetPlayerSkin(2);
    world.RunFrames(3);
    EXPECT_FALSE(_data.Exists("data.save"));

    world.Saves().UnlockEnemySkin(3);
    world.Saves().UnlockCelebration(1);
    world.Saves().SetCelebration(1);
    world.RunFrames(1);
    // Two unlocks and a selection in one frame share a single write. It stores the whole record,
    // so skin 2, selected frames earlier, goes along with it.
    EXPECT_EQ(WritesOf("data.save"), 1);
    std::string problem;
    const std::optional<Save> saved = Save::FromJson(_data.Read("data.save"), problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(saved->player_selectedSkin, 2);
    EXPECT_EQ(saved->enemy_unlockedSkins, (std::vector<int>{0, 3}));
    EXPECT_EQ(saved->unlockedCelebrations, (std::vector<int>{0, 1}));
    EXPECT_EQ(saved->selectedCelebration, 1);

    world.Saves().UnlockPlayerSkin(4);
    world.RunFrames(1);
    EXPECT_EQ(WritesOf("data.save"), 2);
}

TEST_F(SaveManagerTest, UnlockAndSelectActOnTheRecordAsGiven) {
    GameWorld& world = Start();
    game::SaveManager& saves = world.Saves();
    saves.UnlockPlayerSkin(3);
    saves.UnlockPlayerSkin(3);
    saves.SetPlayerSkin(3);
    saves.UnlockCelebration(1);
    saves.SetCelebration(1);
    saves.UnlockEnemySkin(7);
    saves.SetEnemySkin(7);

    // Unlocking appends without looking for an earlier entry, so 3 is there twice. Code that
    // counts unlocked skins by the length of this list counts it twice too.
    EXPECT_THAT(saves.GetUnlockedPlayerSkins(), ElementsAre(0, 3, 3));
    EXPECT_EQ(saves.GetSelectedPlayerSkin(), 3);
    EXPECT_THAT(saves.GetUnlockedCelebrations(), ElementsAre(0, 1));
    EXPECT_EQ(saves.GetSelectedCelebration(), 1);
    EXPECT_THAT(saves.GetUnlockedEnemySkins(), ElementsAre(0, 7));
    EXPECT_EQ(saves.GetSelectedEnemySkin(), 7);
    // The record's own list, not a copy.
    EXPECT_EQ(&saves.GetUnlockedPlayerSkins(), &saves.LocalSave().player_unlockedSkins);

    // No frame has run and no trigger was sent since the changes, so what the next start finds was
    // written by the shutdown itself.
    Stop();
    GameWorld& again = Start();
    EXPECT_THAT(again.Saves().GetUnlockedPlayerSkins(), ElementsAre(0, 3, 3));
    EXPECT_EQ(again.Saves().GetSelectedEnemySkin(), 7);
}

TEST_F(SaveManagerTest, FocusLossThenPauseWritesOnceAndFlushesThePreferencesEachTime) {
    GameWorld& world = Start();
    world.Saves().UnlockCelebration(2);
    // The balance lives in the preferences, not in the record, so changing it doesn't make the
    // record due for another write.
    gametest::SetCoinBalance(world.Game(), 10);

    world.Runtime().SendApplicationFocus(false);
    gametest::SetCoinBalance(world.Game(), 20);
    world.Runtime().SendApplicationPause(true);

    // The focus loss wrote the record, and nothing in it changed before the pause. The preferences
    // did change, from 10 to 20 coins, and were flushed both times.
    EXPECT_EQ(WritesOf("data.save"), 1);
    EXPECT_EQ(WritesOf("prefs.json"), 2);
    EXPECT_EQ(engine::Preferences(engine::Files(world.Runtime())).GetInt("Coin", 0), 20);
}

TEST_F(SaveManagerTest, QuitWritesAndFlushes) {
    GameWorld& world = Start();
    world.Saves().LevelCompleted();
    gametest::SetCoinBalance(world.Game(), 30);

    // Sent before any frame has run, so the write due at the end of the frame can't be the one
    // counted below.
    world.Runtime().SendApplicationQuit();

    EXPECT_EQ(WritesOf("data.save"), 1);
    EXPECT_EQ(WritesOf("prefs.json"), 1);
}

TEST_F(SaveManagerTest, DestroyingTheSaveManagerWritesButDoesNotFlush) {
    GameWorld& world = Start();
    // A selection alone, so that no write is due at the end of the frame: the one counted below
    // comes from the destruction. The coins remain unflushed, since flushing the preferences
    // belongs to the triggers.
    world.Saves().SetEnemySkin(4);
    gametest::SetCoinBalance(world.Game(), 50);

    world.Runtime().Destroy(world.Saves().GetGameObject());
    world.RunFrames(1);

    EXPECT_FALSE(game::SaveManager::IsInitialized());
    EXPECT_EQ(WritesOf("data.save"), 1);
    EXPECT_EQ(WritesOf("prefs.json"), 0);
    EXPECT_NE(_data.Read("data.save").find(R"("enemy_selectedSkin":4)"), std::string::npos);
}

TEST_F(SaveManagerTest, AFailedWriteIsTriedAgainAtTheNextTrigger) {
    GameWorld& world = Start();
    world.Saves().LevelCompleted();
    // A directory where the file should go: the rename that replaces it fails.
    std::filesystem::create_directory(_data.Path() / "data.save");
    world.Runtime().SendApplicationPause(true);
    // The listener hears only of writes that succeeded; the failed one shows up in the log
    // instead.
    EXPECT_EQ(WritesOf("data.save"), 0);
    EXPECT_EQ(world.LogLinesWith("data.save"), 1);

    std::filesystem::remove(_data.Path() / "data.save");
    // Nothing has changed since the failed try, so this write happens only because the record
    // still counted as unsaved. Marking it as saved before the write succeeded would lose the
    // completed level.
    world.Runtime().SendApplicationPause(true);
    EXPECT_EQ(WritesOf("data.save"), 1);
    // The failed try left no temporary file behind.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(_data.Path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, ElementsAre("data.save"));
}

TEST_F(SaveManagerTest, AnUnusableSaveIsKeptAsideAndTheGameStartsOver) {
    const char* const texts[] = {
        "{\"lastCompletedLevel\":",
        R"({"lastCompletedLevel":"two"})",
        R"({"player_unlockedSkins":[0,1.5]})",
    };
    // Goes up with each bad file, because the copies of earlier passes stay in the directory and
    // keep their names taken.
    int copies = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        _data.Write("data.save", text);

        GameWorld& world = Start();
        // Every bad file gets a copy of its own: the earlier ones stay as they were.
        const std::string copy = engine::FileStore::AsideName("data.save", ++copies);
        EXPECT_TRUE(world.Saves().FirstBoot());
        EXPECT_EQ(world.Saves().LocalSave(), Save{});
        EXPECT_EQ(world.Game().CurrentLevelName(), "Level1");
        EXPECT_EQ(_data.Read(copy), text);
        EXPECT_FALSE(_data.Exists("data.save"));
        // This check and the next together mean that one log line reports the problem and that it
        // gives the full path of the copy.
        EXPECT_EQ(world.LogLinesWith((_data.Path() / copy).string()), 1);
        EXPECT_EQ(world.LogLinesWith("data.save.corrupt"), 1);

        // The kept copy is never written over.
        world.Saves().LevelCompleted();
        world.Runtime().SendApplicationPause(true);
        EXPECT_EQ(_data.Read(copy), text);
        EXPECT_NE(_data.Read("data.save").find(R"("lastCompletedLevel":1)"), std::string::npos);
        // Stopped before the file is removed, as the shutdown may still write.
        Stop();
        std::filesystem::remove(_data.Path() / "data.save");
    }
}

TEST_F(SaveManagerTest, AnUnusableSaveThatCannotMoveAsideAtLoadMovesBeforeTheNextWrite) {
    _data.Write("data.save", "{\"lastCompletedLevel\":");
    // With every name for a copy taken, the bad file has to stay where it is. The game starts over
    // all the same and leaves its text untouched.
    testsupport::TakeEveryAsideName(_data, "data.save");
    GameWorld& world = Start();
    EXPECT_TRUE(world.Saves().FirstBoot());
    EXPECT_EQ(_data.Read("data.save"), "{\"lastCompletedLevel\":");

    // Frees one name. The next write must first move the bad file there and only then store the
    // new record; the other way round the old text would be lost.
    std::filesystem::remove(_data.Path() / "data.save.corrupt");
    world.Saves().LevelCompleted();
    world.Runtime().SendApplicationPause(true);

    EXPECT_EQ(_data.Read("data.save.corrupt"), "{\"lastCompletedLevel\":");
    EXPECT_NE(_data.Read("data.save").find(R"("lastCompletedLevel":1)"), std::string::npos);
    EXPECT_EQ(WritesOf("data.save"), 1);
}

TEST_F(SaveManagerTest, ExtraKeysLoadAndAreDroppedAtTheNextWrite) {
    _data.Write("data.save", R"({"lastCompletedLevel":1,"futureFeature":[1,2]})");
    GameWorld& world = Start();
    EXPECT_FALSE(world.Saves().FirstBoot());
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level2");

    // Sets the value the record already has. That still counts as a change: without a write the
    // file would keep its extra key and the check below would fail.
    world.Saves().SetCelebration(0);
    world.Runtime().SendApplicationPause(true);
    EXPECT_EQ(_data.Read("data.save").find("futureFeature"), std::string::npos);
}

TEST_F(SaveManagerTest, CarLockMirrorsItsPreference) {
    GameWorld& world = Start();
    world.Saves().CarLocked = 1;
    // Copies the field into the preference, while `GetCarLocked` copies the preference into the
    // field. Neither happens by itself, so a caller has to set the field before the one and read
    // it after the other.
    world.Saves().SetCarLocked();
    EXPECT_EQ(engine::Prefs(world.Runtime()).GetInt("Car", 0), 1);
    // The preference is set in memory only and reaches the disk with a later flush.
    EXPECT_TRUE(engine::Prefs(world.Runtime()).HasUnflushedChanges());

    engine::Prefs(world.Runtime()).SetInt("Car", 5);
    world.Saves().GetCarLocked();
    // The 5 comes back as it is: the value isn't reduced to 0 or 1.
    EXPECT_EQ(world.Saves().CarLocked, 5);
}

// A run without a data directory (a validation, a test) plays as any other: what it saves
// and sets reads back until the run ends, no caller asks whether there is storage, and
// nothing is traced as saved, since no persistent file is written.
TEST(SaveManagerWithoutDataDirectory, ProgressCoinsAndTheCarLockLastTheRunAndNothingIsSaved) {
    // The trace needs a directory of its own, since the world has none.
    testsupport::TempDirectory traceFolder;
    const std::filesystem::path traceFile = traceFolder.Path() / "trace.jsonl";
    {
        GameWorld world(std::nullopt, {.totalLevels = 5});
        // Opened before the boot, so that a save traced while booting would be caught too.
        ASSERT_TRUE(world.Runtime().GetTrace().Open(traceFile.string()));
        world.Boot();
        EXPECT_TRUE(world.Saves().FirstBoot());
        world.PlayLevel(1);
        world.Game().EndGame(true);
        world.RunFrames(1);

        std::string problem;
        const std::optional<std::string> text =
            engine::Files(world.Runtime()).ReadText("data.save");
        // The text is there although no file is: the same file interface keeps it for the length
        // of the run.
        ASSERT_TRUE(text);
        const std::optional<Save> saved = Save::FromJson(*text, problem);
        ASSERT_TRUE(saved) << problem;
        EXPECT_EQ(saved->lastCompletedLevel, 1);
        EXPECT_EQ(engine::Preferences(engine::Files(world.Runtime())).GetInt("Coin", 0),
                  world.Game().Coins());

        world.Saves().CarLocked = 1;
        world.Saves().SetCarLocked();
        // Cleared so that the 1 read back can only come from the preference.
        world.Saves().CarLocked = 0;
        world.Saves().GetCarLocked();
        EXPECT_EQ(world.Saves().CarLocked, 1);

        // The next start of the same run picks up where it was.
        world.Saves().LoadGame();
        EXPECT_FALSE(world.Saves().FirstBoot());
        EXPECT_EQ(world.Saves().GetNextLevel(), 2);
        EXPECT_EQ(world.LogLinesWith("SaveManager"), 0);
        world.Runtime().GetTrace().Close();
    }
    std::ifstream trace(traceFile);
    int lines = 0;
    for (std::string line; std::getline(trace, line); ++lines) {
        EXPECT_NE(nlohmann::json::parse(line)["ev"], "save") << line;
    }
    // Without this, an empty or absent trace would pass, as the loop above would have checked
    // nothing.
    EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace gametest
