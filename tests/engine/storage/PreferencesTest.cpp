/*
 * Checks integer preferences that are held in memory, read from prefs.json on construction and
 * written back by a flush. Setting and deleting change only the memory and mark it as changed; a
 * flush writes when something is pending and stays pending if it fails. A file that cannot be used
 * fully is moved aside before it is replaced, at load if possible and otherwise at the next flush.
 * The tests read the file directly as well as through a second object, so memory and disk are
 * checked separately.
 */
#include "engine/storage/Preferences.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DiskFileStore.h"
#include "tests/support/AsideNames.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Announced writes are gathered next to the log lines, because several tests turn on how often the
// file was written and not just on what it holds.
class PreferencesTest : public testing::Test {
protected:
    PreferencesTest() {
        log.SetEchoToStandardError(false);
        log.AddListener([this](std::string_view line) { logLines.emplace_back(line); });
        store.AddWriteListener([this](std::string_view name) { writes.emplace_back(name); });
    }

    // Reads what is on disk, not what a Preferences object holds. Comparing parsed JSON makes
    // spacing and key order irrelevant, and a missing or malformed file throws and so fails the
    // test.
    nlohmann::json FileContents() const {
        return nlohmann::json::parse(directory.Read("prefs.json"));
    }

    testsupport::TempDirectory directory;
    Log log;
    std::vector<std::string> logLines;
    std::vector<std::string> writes;
    // Comes last because its initialiser needs the directory and the log, and because the file is
    // read and written through it by each Preferences object of a test.
    DiskFileStore store{directory.Path(), log};
};

TEST_F(PreferencesTest, WithoutAFileDefaultsApplyAndNothingIsWritten) {
    Preferences prefs(store);

    EXPECT_EQ(prefs.GetInt("volume", 7), 7);
    EXPECT_FALSE(prefs.HasKey("volume"));
    // Having no file is not a pending change, so this flush must not create one.
    prefs.Flush();

    EXPECT_EQ(directory.Listing(), "");
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(PreferencesTest, ValuesSurviveAFlushAndAReload) {
    {
        Preferences prefs(store);
        prefs.SetInt("volume", 3);
        prefs.SetInt("level", -12);
        prefs.SetInt("big", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
        // applied only after the literal has been given its type.
        prefs.SetInt("small", -2147483647 - 1);
        EXPECT_TRUE(prefs.HasUnflushedChanges());
        prefs.Flush();
        EXPECT_FALSE(prefs.HasUnflushedChanges());
    }

    EXPECT_EQ(FileContents(),
              (nlohmann::json{
                  {"volume", 3}, {"level", -12}, {"big", 2147483647}, {"small", -2147483647 - 1}}));
    Preferences reloaded(store);
    EXPECT_EQ(reloaded.GetInt("volume", 0), 3);
    EXPECT_EQ(reloaded.GetInt("level", 0), -12);
    EXPECT_EQ(reloaded.GetInt("big", 0), 2147483647);
    EXPECT_EQ(reloaded.GetInt("small", 0), -2147483647 - 1);
    EXPECT_TRUE(reloaded.HasKey("volume"));
    // Four values were set, but the flush saved them in a single write.
    EXPECT_THAT(writes, ElementsAre("prefs.json"));
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(PreferencesTest, SetIsNotOnDiskUntilFlush) {
    directory.Write("prefs.json", R"({"volume": 1})");
    Preferences prefs(store);

    prefs.SetInt("volume", 9);
    prefs.SetInt("level", 4);

    EXPECT_EQ(prefs.GetInt("volume", 0), 9);
    // Memory already answers 9 while the file still holds the old value and lacks the new key.
    EXPECT_EQ(FileContents(), (nlohmann::json{{"volume", 1}}));
    EXPECT_THAT(writes, IsEmpty());
    prefs.Flush();
    EXPECT_EQ(FileContents(), (nlohmann::json{{"volume", 9}, {"level", 4}}));
}

TEST_F(PreferencesTest, FlushWritesOnlyAfterAChange) {
    directory.Write("prefs.json", R"({"volume": 1})");
    Preferences prefs(store);

    prefs.Flush();
    prefs.SetInt("volume", 1);  // same value
    prefs.DeleteKey("absent");
    prefs.Flush();
    EXPECT_THAT(writes, IsEmpty());

    prefs.SetInt("volume", 2);
    prefs.Flush();
    // The flush before has cleared the pending state, so this one writes nothing.
    prefs.Flush();
    EXPECT_THAT(writes, ElementsAre("prefs.json"));
}

TEST_F(PreferencesTest, DeletedKeyIsGoneAfterFlush) {
    directory.Write("prefs.json", R"({"volume": 1, "level": 2})");
    Preferences prefs(store);

    prefs.DeleteKey("volume");

    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(prefs.GetInt("volume", 5), 5);
    prefs.Flush();
    EXPECT_EQ(FileContents(), (nlohmann::json{{"level", 2}}));
}

TEST_F(PreferencesTest, UnknownKeysSurviveAFlush) {
    // Keys the program never asks about must come through a load and a flush unchanged, so the
    // whole object is kept and not just the keys in use.
    const nlohmann::json original = {{"fromNewerBuild", 5}, {"quality", -2}};
    directory.Write("prefs.json", original.dump());
    Preferences prefs(store);

    prefs.SetInt("volume", 4);
    prefs.Flush();

    nlohmann::json expected = original;
    expected["volume"] = 4;
    EXPECT_EQ(FileContents(), expected);
    EXPECT_THAT(logLines, IsEmpty());
}

// Read as the default and saved over at the next flush, a value of the wrong type would be
// lost without a word: the file is kept as it was, the good values go on.
TEST_F(PreferencesTest, ValuesThatAreNotA32BitIntegerAreKeptAsideWithTheFileAndTheRestStays) {
    // The limits themselves are accepted and one step beyond either of them is not. The values 3.0
    // and 1e3 are whole numbers, but the JSON parser stores them as floating point, so they are
    // refused too.
    const std::string original = R"({
        "max": 2147483647, "min": -2147483648, "zero": 0,
        "overMax": 2147483648, "underMin": -2147483649, "huge": 18446744073709551615,
        "float": 3.0, "fraction": 0.5, "exponent": 1e3, "text": "3", "flag": true,
        "nothing": null, "list": [3], "object": {"v": 3}
    })";
    directory.Write("prefs.json", original);
    Preferences prefs(store);

    const std::pair<const char*, int> readable[] = {
        {"max", 2147483647}, {"min", -2147483647 - 1}, {"zero", 0}};
    for (const auto& [key, value] : readable) {
        EXPECT_EQ(prefs.GetInt(key, 42), value) << key;
        EXPECT_TRUE(prefs.HasKey(key)) << key;
    }
    // A key with an unusable value behaves exactly like "absent", the last entry, which is not in
    // the file at all.
    const char* unreadable[] = {"overMax", "underMin", "huge",    "float", "fraction", "exponent",
                                "text",    "flag",     "nothing", "list",  "object",   "absent"};
    for (const char* key : unreadable) {
        EXPECT_EQ(prefs.GetInt(key, 42), 42) << key;
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }

    EXPECT_EQ(directory.Read("prefs.json.corrupt"), original);
    // Rewritten at once with what could be used.
    EXPECT_EQ(FileContents(),
              (nlohmann::json{{"max", 2147483647}, {"min", -2147483647 - 1}, {"zero", 0}}));
    // The rewrite during the load has saved the reduced set already, so nothing is pending and one
    // write was announced.
    EXPECT_FALSE(prefs.HasUnflushedChanges());
    EXPECT_THAT(writes, ElementsAre("prefs.json"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr((directory.Path() / "prefs.json").string()));
    // The line lists the bad keys in alphabetical order, not in the order of the file.
    EXPECT_THAT(logLines[0], HasSubstr("'exponent', 'flag', 'float', 'fraction', 'huge'"));
    EXPECT_THAT(logLines[0], HasSubstr((directory.Path() / "prefs.json.corrupt").string()));

    // The rewritten file holds only usable values, so loading it again makes no second copy and no
    // second log line.
    Preferences again(store);
    EXPECT_EQ(again.GetInt("max", 0), 2147483647);
    EXPECT_EQ(directory.Listing(), "prefs.json prefs.json.corrupt");
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(PreferencesTest, AWrongTypeBesideGoodValuesIsKeptAsideEveryTimeUnderANewName) {
    directory.Write("prefs.json.corrupt", "kept earlier");
    directory.Write("prefs.json", R"({"Coin":"1200","MY_REWARD_KEY":7})");
    Preferences prefs(store);

    // The text "1200" is not converted to a number; the default is returned.
    EXPECT_EQ(prefs.GetInt("Coin", 0), 0);
    EXPECT_EQ(prefs.GetInt("MY_REWARD_KEY", 0), 7);
    EXPECT_EQ(directory.Read("prefs.json.corrupt"), "kept earlier");
    EXPECT_EQ(directory.Read("prefs.json.corrupt.2"), R"({"Coin":"1200","MY_REWARD_KEY":7})");
    EXPECT_EQ(FileContents(), (nlohmann::json{{"MY_REWARD_KEY", 7}}));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("'Coin' is not a 32-bit whole number"));
}

TEST_F(PreferencesTest, AWrongTypeThatCannotBeKeptAsideLeavesTheFileUntilTheNextFlush) {
    const std::string original = R"({"Coin":"1200","MY_REWARD_KEY":7})";
    directory.Write("prefs.json", original);
    // With no free name the original cannot be preserved, so the load must not rewrite the file
    // either. It stays on disk as it was, and only the usable values are in memory.
    testsupport::TakeEveryAsideName(directory, "prefs.json");

    Preferences prefs(store);
    EXPECT_EQ(prefs.GetInt("MY_REWARD_KEY", 0), 7);
    EXPECT_EQ(directory.Read("prefs.json"), original);
    EXPECT_THAT(writes, IsEmpty());
    ASSERT_EQ(logLines.size(), 2u);  // the move that failed, and what happens now
    EXPECT_THAT(logLines[1], HasSubstr("moved aside before the next flush"));

    std::filesystem::remove(directory.Path() / "prefs.json.corrupt");
    // No value was set since the load, yet this flush has work to do: it moves the old file to the
    // name just freed and then writes the usable values.
    prefs.Flush();
    EXPECT_EQ(directory.Read("prefs.json.corrupt"), original);
    EXPECT_EQ(FileContents(), (nlohmann::json{{"MY_REWARD_KEY", 7}}));
}

TEST_F(PreferencesTest, SettingANonIntegerKeyReplacesIt) {
    directory.Write("prefs.json", R"({"volume": "loud", "whole": 3.0})");
    Preferences prefs(store);

    prefs.SetInt("volume", 6);
    prefs.SetInt("whole", 3);
    prefs.Flush();

    EXPECT_EQ(prefs.GetInt("volume", 0), 6);
    EXPECT_EQ(FileContents()["volume"], 6);
    // JSON numbers compare by value, so 3.0 would equal 3 here. Only the type shows that the old
    // value was really replaced.
    EXPECT_TRUE(FileContents()["whole"].is_number_integer());
}

TEST_F(PreferencesTest, CorruptFileIsKeptAsideAndReplacedAtTheNextFlush) {
    // Some of these are not JSON at all, while "[1, 2]", "42", "\"text\"" and "null" are valid
    // JSON but not an object, and preferences can be read only from an object.
    const std::string corruptTexts[] = {
        "", "{", "{\"volume\": 3,}", "not json", "[1, 2]", "42", "\"text\"", "null", "\xff\xfe",
        // Far deeper than any file of ours: the writer would recurse through it.
        "{\"volume\": 3, \"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}"};
    // Runs on across the loop because the copies of earlier passes stay in the directory: the
    // first text is expected at prefs.json.corrupt, the second at prefs.json.corrupt.2, and so on.
    int copies = 0;
    for (const std::string& corrupt : corruptTexts) {
        SCOPED_TRACE(corrupt);
        logLines.clear();
        directory.Write("prefs.json", corrupt);

        Preferences prefs(store);

        // Each bad file gets a copy of its own.
        EXPECT_EQ(directory.Read(FileStore::AsideName("prefs.json", ++copies)), corrupt);
        // The file was moved and not copied, so from the load until the flush there is no
        // prefs.json.
        EXPECT_FALSE(store.Exists("prefs.json"));
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_THAT(logLines[0], HasSubstr((directory.Path() / "prefs.json").string()));
        EXPECT_EQ(prefs.GetInt("volume", 8), 8);

        prefs.Flush();  // nothing set: the fresh file still replaces the bad one
        EXPECT_EQ(FileContents(), nlohmann::json::object());
        prefs.SetInt("volume", 2);
        prefs.Flush();
        // A new object, so the value can only have come from the disk.
        EXPECT_EQ(Preferences(store).GetInt("volume", 0), 2);
        EXPECT_EQ(logLines.size(), 1u);
    }
}

TEST_F(PreferencesTest, ACorruptFileThatCannotMoveAsideAtLoadMovesBeforeTheFlush) {
    directory.Write("prefs.json", "{ bad");
    testsupport::TakeEveryAsideName(directory, "prefs.json");

    Preferences prefs(store);
    // The load could not move the file and therefore leaves it untouched.
    EXPECT_EQ(directory.Read("prefs.json"), "{ bad");
    EXPECT_EQ(logLines.size(), 2u);  // the move that failed, and what happens now

    // Freeing one name is enough: the flush tries the move again and writes the new file only
    // after it.
    std::filesystem::remove(directory.Path() / "prefs.json.corrupt");
    prefs.SetInt("volume", 4);
    prefs.Flush();

    EXPECT_EQ(directory.Read("prefs.json.corrupt"), "{ bad");
    EXPECT_EQ(FileContents(), (nlohmann::json{{"volume", 4}}));
    ASSERT_EQ(logLines.size(), 3u);
    // The failed move had marked saving as failing, so the success of this flush is reported as a
    // recovery.
    EXPECT_THAT(logLines[2], HasSubstr("works again"));
}

TEST_F(PreferencesTest, ACorruptFileThatCannotMoveAsideAtAllIsReplacedAsTheLoadSaid) {
    directory.Write("prefs.json", "{ bad");
    testsupport::TakeEveryAsideName(directory, "prefs.json");

    Preferences prefs(store);
    prefs.SetInt("volume", 4);
    // The names are still taken, so the move fails again. The flush replaces the bad file all the
    // same, as otherwise nothing could be saved from now on; the log line of the load had
    // announced it.
    prefs.Flush();

    EXPECT_EQ(FileContents(), (nlohmann::json{{"volume", 4}}));
    EXPECT_FALSE(prefs.HasUnflushedChanges());
    // The second failed move adds no line of its own; the third line is the recovery after the
    // write.
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_THAT(logLines[1], HasSubstr("moving it aside before the next flush"));
    EXPECT_THAT(logLines[2], HasSubstr("works again"));
}

TEST_F(PreferencesTest, FailedFlushKeepsTheChangesForTheNextOne) {
    // Built before the directory is put in the way, so the load finds no file and only the flush
    // meets the obstacle.
    Preferences prefs(store);
    prefs.SetInt("volume", 5);
    // A non-empty directory in the way makes the final rename fail, even for root.
    std::filesystem::create_directory(directory.Path() / "prefs.json");
    directory.Write("prefs.json/blocker", "");

    prefs.Flush();
    // The value is still in memory and marked as pending, so the second flush saves it without
    // another SetInt.
    EXPECT_TRUE(prefs.HasUnflushedChanges());
    EXPECT_EQ(logLines.size(), 1u);

    std::filesystem::remove_all(directory.Path() / "prefs.json");
    prefs.Flush();
    EXPECT_FALSE(prefs.HasUnflushedChanges());
    EXPECT_EQ(FileContents(), (nlohmann::json{{"volume", 5}}));
}

TEST_F(PreferencesTest, LoadDiscardsUnflushedChanges) {
    directory.Write("prefs.json", R"({"volume": 1})");
    Preferences prefs(store);
    prefs.SetInt("volume", 9);

    // Reads the file again and drops the 9 from memory. The pending mark goes with it, so a flush
    // after this has nothing to write.
    prefs.Load();

    EXPECT_EQ(prefs.GetInt("volume", 0), 1);
    EXPECT_FALSE(prefs.HasUnflushedChanges());
}

}  // namespace
}  // namespace engine
