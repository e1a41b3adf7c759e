/*
 * Runs one set of tests against DiskFileStore and MemoryFileStore through the FileStore interface,
 * so that a caller sees the same behaviour from both. A StoreKind carries a label and a factory;
 * the fixture calls the factory for a fresh store and gathers log lines and write notices in two
 * vectors. The tests compare return values, contents and file names, and also those vectors, so an
 * unexpected message fails a test just as a wrong result does. The last test puts Preferences on
 * top of the store.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DiskFileStore.h"
#include "engine/storage/MemoryFileStore.h"
#include "engine/storage/Preferences.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// What callers rely on holds for the files of a data directory and for those kept in
// memory by a run without one: a caller never needs to know which it has.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<FileStore>(const std::filesystem::path& directory, Log& log)>
        make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class StoreKindsTest : public testing::TestWithParam<StoreKind> {
protected:
    // The members are already built when this body runs, so anything logged while the store was
    // being made is not in logLines. Both listeners copy the text, because a string_view need not
    // stay valid after the call.
    StoreKindsTest() {
        log.SetEchoToStandardError(false);
        log.AddListener([this](std::string_view line) { logLines.emplace_back(line); });
        store->AddWriteListener([this](std::string_view name) { writes.emplace_back(name); });
    }

    testsupport::TempDirectory directory;
    Log log;
    std::vector<std::string> logLines;
    std::vector<std::string> writes;
    // Must stay below directory and log, which its initializer uses. Being last, it is also
    // destroyed first, while the log and the vectors its listener fills still exist.
    std::unique_ptr<FileStore> store = GetParam().make(directory.Path(), log);
};

TEST_P(StoreKindsTest, WrittenTextReadsBackAndReplacesTheOld) {
    EXPECT_FALSE(store->Exists("save.txt"));
    EXPECT_EQ(store->ReadText("save.txt"), std::nullopt);
    // The empty text is a case of its own: the file must exist and read back as "", not as the
    // nullopt of a missing file. It also shows replacement, since a store that appended would
    // still return "old" here.
    for (const std::string text : {"old", "", "{\"a\": 1}\n", "new"}) {
        ASSERT_TRUE(store->WriteText("save.txt", text));
        EXPECT_TRUE(store->Exists("save.txt"));
        // Starts non-empty to show that a successful read clears the message instead of leaving it
        // alone.
        std::string problem = "left from before";
        EXPECT_EQ(store->ReadText("save.txt", problem), text);
        EXPECT_EQ(problem, "");
    }
    EXPECT_EQ(store->SuccessfulWriteCount(), 4U);
    EXPECT_THAT(writes, ElementsAre("save.txt", "save.txt", "save.txt", "save.txt"));
    EXPECT_FALSE(store->AnyWriteFailing());
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_P(StoreKindsTest, AppendedLinesReadBackAndAPartLineAtTheEndIsCutOff) {
    // Four calls in this test count as writes: the appends of a and b, of c, and of b to the torn
    // file, plus the WriteText that makes the torn file.
    ASSERT_TRUE(store->AppendLines("events.jsonl", "a\nb\n"));
    ASSERT_TRUE(store->AppendLines("events.jsonl", ""));
    ASSERT_TRUE(store->AppendLines("events.jsonl", "c\n"));
    EXPECT_THAT(*store->ReadLines("events.jsonl"), ElementsAre("a", "b", "c"));

    // What a torn append leaves: read without it, and cut off before the next lines.
    ASSERT_TRUE(store->WriteText("torn.jsonl", "a\nhal"));
    EXPECT_THAT(*store->ReadLines("torn.jsonl"), ElementsAre("a"));
    ASSERT_TRUE(store->AppendLines("torn.jsonl", "b\n"));
    EXPECT_EQ(store->ReadText("torn.jsonl"), "a\nb\n");

    // The refusal must leave the file as it was, which the second reading of a, b, c confirms.
    EXPECT_FALSE(store->AppendLines("events.jsonl", "no line break"));
    EXPECT_THAT(logLines, ElementsAre(HasSubstr("does not end in a line break")));
    EXPECT_THAT(*store->ReadLines("events.jsonl"), ElementsAre("a", "b", "c"));
    // The empty append wrote nothing.
    EXPECT_EQ(store->SuccessfulWriteCount(), 4U);
}

TEST_P(StoreKindsTest, FilesKeptAsideTakeTheNextFreeName) {
    // With nothing to set aside the result is nullopt and, as the last check of the test shows, no
    // message is logged.
    EXPECT_EQ(store->KeepAside("save.txt"), std::nullopt);
    for (const std::string text : {"first", "second", "third"}) {
        ASSERT_TRUE(store->WriteText("save.txt", text));
        const std::optional<std::filesystem::path> aside = store->KeepAside("save.txt");
        ASSERT_TRUE(aside);
        // Where the store says the file of that name is.
        EXPECT_EQ(*aside, store->PathOf(aside->filename().string()));
        EXPECT_FALSE(store->Exists("save.txt"));
    }
    // The first name has no number and the second ends in .2, so there is no .corrupt.1.
    EXPECT_EQ(store->ReadText("save.txt.corrupt"), "first");
    EXPECT_EQ(store->ReadText("save.txt.corrupt.2"), "second");
    EXPECT_EQ(store->ReadText("save.txt.corrupt.3"), "third");

    ASSERT_TRUE(store->WriteText("prefs.json", "partly"));
    // Unlike KeepAside, this leaves the original in place. Numbering goes by file name, so
    // prefs.json starts again at plain .corrupt.
    const std::optional<std::filesystem::path> copy = store->KeepCopyAside("prefs.json");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->filename(), "prefs.json.corrupt");
    EXPECT_EQ(store->ReadText("prefs.json"), "partly");
    EXPECT_EQ(store->ReadText("prefs.json.corrupt"), "partly");
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_P(StoreKindsTest, ANameThatIsNoPlainNameIsRefusedWithAMessage) {
    for (const std::string name : {"", ".", "../escape", "sub/file", "a\\b"}) {
        SCOPED_TRACE(name);
        logLines.clear();
        EXPECT_FALSE(store->WriteText(name, "x"));
        EXPECT_FALSE(store->AppendLines(name, "x\n"));
        EXPECT_EQ(store->ReadText(name), std::nullopt);
        EXPECT_FALSE(store->Exists(name));
        EXPECT_EQ(store->KeepAside(name), std::nullopt);
        EXPECT_EQ(store->PathOf(name), std::filesystem::path());
        // Six calls are made per name but five messages are expected, so this count must be looked
        // at again when a call is added to the loop.
        EXPECT_EQ(logLines.size(), 5U);
        EXPECT_THAT(logLines, testing::Each(HasSubstr("must be a plain name")));
    }
    EXPECT_THAT(writes, IsEmpty());
}

TEST_P(StoreKindsTest, PreferencesReadBackWhatWasFlushedAndSetAsideAnUnreadableFile) {
    {
        Preferences prefs(*store);
        prefs.SetInt("Coin", 1010);
        prefs.Flush();
    }
    // A second Preferences object has to get the value from the store, not from the memory of the
    // first.
    EXPECT_EQ(Preferences(*store).GetInt("Coin", 0), 1010);

    ASSERT_TRUE(store->WriteText(Preferences::FileName, "{ not json"));
    logLines.clear();
    // The default 0 comes back instead of the earlier 1010, and the unreadable text survives under
    // the .corrupt name.
    EXPECT_EQ(Preferences(*store).GetInt("Coin", 0), 0);
    EXPECT_EQ(store->ReadText("prefs.json.corrupt"), "{ not json");
    EXPECT_THAT(logLines, ElementsAre(HasSubstr("prefs.json")));
}

INSTANTIATE_TEST_SUITE_P(
    EveryStore, StoreKindsTest,
    testing::Values(StoreKind{"Disk",
                              [](const std::filesystem::path& directory, Log& log) {
                                  return std::unique_ptr<FileStore>(
                                      std::make_unique<DiskFileStore>(directory, log));
                              }},
                    StoreKind{"Memory",
                              [](const std::filesystem::path& /*directory*/, Log& log) {
                                  return std::unique_ptr<FileStore>(
                                      std::make_unique<MemoryFileStore>(log));
                              }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
