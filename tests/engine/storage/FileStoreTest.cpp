/*
 * Runs the disk file store on a real temporary directory and checks what is left on disk, what is
 * logged and which writes are announced. Whole files are written to a temporary that then replaces
 * the target, and lines are appended in place; after a failure of either kind the old content must
 * still be there and no partial file left. Write failures are reported as one state shared by the
 * files of a store: one line when saving starts to fail, one when it works for all of them again.
 * Bad files can be moved or copied aside under numbered names. Failures are provoked with
 * directories in the way, permissions and file size limits.
 */
#include "engine/storage/DiskFileStore.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/AsideNames.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Gathers log lines and announced writes from the start, so a test can check both what was
// reported and that nothing was.
class FileStoreTest : public testing::Test {
protected:
    FileStoreTest() {
        log.SetEchoToStandardError(false);
        log.AddListener([this](std::string_view line) { logLines.emplace_back(line); });
        store.AddWriteListener([this](std::string_view name) { writes.emplace_back(name); });
    }

    // Stays above the store, as does the log: members are initialised in the order of declaration,
    // and the store's initialiser uses both.
    testsupport::TempDirectory directory;
    Log log;
    std::vector<std::string> logLines;
    std::vector<std::string> writes;
    DiskFileStore store{directory.Path(), log};
};

using testsupport::FileSizeLimit;

TEST_F(FileStoreTest, WrittenTextReadsBackExactly) {
    // The length is passed because the text holds a NUL: 4 letters, 2 line break characters,
    // "nul", the NUL and "byte" make 14. Without it the string would end after 9.
    const std::string texts[] = {"", "{\"a\": 1}\n", std::string("line\r\nnul\0byte", 14),
                                 std::string(100000, 'x')};
    for (const std::string& text : texts) {
        ASSERT_TRUE(store.WriteText("save.txt", text));
        EXPECT_TRUE(store.Exists("save.txt"));
        EXPECT_EQ(store.ReadText("save.txt"), text);
        // Read past the store as well, so that a change made on writing and undone on reading
        // would not go unseen.
        EXPECT_EQ(directory.Read("save.txt"), text);
    }
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(FileStoreTest, AbsentFileIsNotAnError) {
    EXPECT_FALSE(store.Exists("missing.txt"));
    EXPECT_EQ(store.ReadText("missing.txt"), std::nullopt);
    // Starts out filled to show that the call clears it. That is how a caller tells the two
    // nullopt results apart: an absent file leaves the problem empty, an unreadable one describes
    // it.
    std::string problem = "left from before";
    EXPECT_EQ(store.ReadText("missing.txt", problem), std::nullopt);
    EXPECT_EQ(problem, "");
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(FileStoreTest, PathOfIsInsideTheDirectory) {
    EXPECT_EQ(store.PathOf("prefs.json"), directory.Path() / "prefs.json");
    EXPECT_EQ(store.Directory(), directory.Path());
}

TEST_F(FileStoreTest, ReplacingAFileLeavesNoTemporaryBehind) {
    directory.Write("save.txt", "old");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(store.WriteText("save.txt", "new " + std::to_string(i)));
    }

    EXPECT_EQ(directory.Read("save.txt"), "new 4");
    // The listing includes names that start with a dot, so a forgotten temporary would appear
    // here.
    EXPECT_EQ(directory.Listing(), "save.txt");
}

TEST_F(FileStoreTest, WriteListenerHearsOnlySuccessfulWrites) {
    ASSERT_TRUE(store.WriteText("a.txt", "1"));
    ASSERT_TRUE(store.WriteText("b.txt", "2"));
    ASSERT_FALSE(store.WriteText("../c.txt", "3"));
    std::filesystem::create_directory(directory.Path() / "d.txt");
    // With something inside, the directory cannot be replaced by the rename that ends a write.
    directory.Write("d.txt/inside", "keeps the directory non-empty");
    ASSERT_FALSE(store.WriteText("d.txt", "4"));

    EXPECT_THAT(writes, ElementsAre("a.txt", "b.txt"));
}

TEST_F(FileStoreTest, WriteToUnwritableDirectoryFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes through permission bits";
    }
    directory.Write("save.txt", "old");
    ::chmod(directory.Path().c_str(), 0555);

    // The permissions are put back right after the call and before the checks, so that no failed
    // assertion can leave the directory read-only for the cleanup.
    const bool written = store.WriteText("save.txt", "new");
    ::chmod(directory.Path().c_str(), 0755);

    EXPECT_FALSE(written);
    EXPECT_EQ(directory.Read("save.txt"), "old");
    EXPECT_EQ(directory.Listing(), "save.txt");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("save.txt"));
    EXPECT_THAT(writes, IsEmpty());
}

TEST_F(FileStoreTest, WriteThatCannotFinishKeepsTheOldFileAndRemovesTheTemporary) {
    directory.Write("save.txt", "old");
    // Starts as true, so the check below can pass only if the write really reported a failure.
    bool written = true;
    {
        // The limit holds only within this block. The 4096 characters do not fit under it, so the
        // write breaks off while the temporary is being filled, before the target is touched.
        FileSizeLimit limit(16);
        written = store.WriteText("save.txt", std::string(4096, 'n'));
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(directory.Read("save.txt"), "old");
    EXPECT_EQ(directory.Listing(), "save.txt");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr((directory.Path() / "save.txt").string()));
    EXPECT_THAT(writes, IsEmpty());
}

TEST_F(FileStoreTest, WriteThatCannotReplaceTheTargetRemovesTheTemporary) {
    // Here the temporary is written completely and only the rename fails, since a file cannot take
    // the place of a directory. This is a different cleanup path from a write that breaks off.
    std::filesystem::create_directory(directory.Path() / "save.txt");
    directory.Write("save.txt/inside", "x");

    EXPECT_FALSE(store.WriteText("save.txt", "new"));

    EXPECT_EQ(directory.Listing(), "save.txt");
    EXPECT_EQ(directory.Read("save.txt/inside"), "x");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("save.txt"));
}

TEST_F(FileStoreTest, ADirectoryRemovedMeanwhileIsMadeAgainByTheNextWrite) {
    // Neither "gone" nor "data" exists yet, so both levels have to be made for the first write.
    DiskFileStore removed(directory.Path() / "gone" / "data", log);

    EXPECT_TRUE(removed.WriteText("save.txt", "new"));
    EXPECT_TRUE(removed.AppendLines("log.jsonl", "line\n"));
    std::filesystem::remove_all(directory.Path() / "gone");
    EXPECT_TRUE(removed.AppendLines("log.jsonl", "line\n"));

    // One line and not two, as the first went away with the directory.
    EXPECT_EQ(directory.Read("gone/data/log.jsonl"), "line\n");
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(FileStoreTest, WriteIntoADirectoryThatCannotBeMadeFails) {
    directory.Write("file", "not a directory");
    DiskFileStore impossible(directory.Path() / "file" / "data", log);

    EXPECT_FALSE(impossible.WriteText("save.txt", "new"));
    EXPECT_FALSE(impossible.AppendLines("log.jsonl", "line\n"));

    // Two calls failed for the same reason, and only the first, the one for save.txt, is logged.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr((directory.Path() / "file" / "data" / "save.txt").string()));
    EXPECT_EQ(directory.Listing(), "file");
}

TEST_F(FileStoreTest, UnreadableFileIsLogged) {
    // Something does stand under the name, so unlike an absent file this is worth a log line.
    std::filesystem::create_directory(directory.Path() / "save.txt");

    EXPECT_EQ(store.ReadText("save.txt"), std::nullopt);

    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("save.txt"));
}

TEST_F(FileStoreTest, KeepAsideKeepsEveryCopyUnderANameOfItsOwn) {
    const std::string texts[] = {"first bad", "second bad", "third bad"};
    // The first copy carries no number and the second is number 2, so there is no ".corrupt.1".
    const std::string names[] = {"prefs.json.corrupt", "prefs.json.corrupt.2",
                                 "prefs.json.corrupt.3"};
    for (int i = 0; i < 3; ++i) {
        directory.Write("prefs.json", texts[i]);
        EXPECT_EQ(store.KeepAside("prefs.json"), directory.Path() / names[i]);
    }

    EXPECT_EQ(directory.Listing(), "prefs.json.corrupt prefs.json.corrupt.2 prefs.json.corrupt.3");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(directory.Read(names[i]), texts[i]);
    }
    EXPECT_FALSE(store.Exists("prefs.json"));
    EXPECT_THAT(logLines, IsEmpty());
    // Moving a file aside does not count as a write, and listeners are not told.
    EXPECT_THAT(writes, IsEmpty());
}

TEST_F(FileStoreTest, KeepAsideTakesTheFirstFreeNameWhateverStandsOnTheOthers) {
    // Numbers 1 and 3 are taken, one by a directory and one by a file. The search fills the gap at
    // 2 first and then goes on to 4, without overwriting what stands at 3.
    std::filesystem::create_directory(directory.Path() / "data.save.corrupt");
    directory.Write("data.save.corrupt.3", "kept earlier");
    directory.Write("data.save", "bad");

    EXPECT_EQ(store.KeepAside("data.save"), directory.Path() / "data.save.corrupt.2");
    directory.Write("data.save", "bad again");
    EXPECT_EQ(store.KeepAside("data.save"), directory.Path() / "data.save.corrupt.4");
    EXPECT_EQ(directory.Read("data.save.corrupt.3"), "kept earlier");
}

TEST_F(FileStoreTest, KeepAsideWithEveryNameTakenLeavesTheFileAndLogsOnce) {
    // Occupies the names that could be tried, the last of them ending in 1000 as the log line
    // shows. The file must then stay where it is, because moving it would destroy an older copy.
    testsupport::TakeEveryAsideName(directory, "data.save");
    directory.Write("data.save", "bad");

    EXPECT_EQ(store.KeepAside("data.save"), std::nullopt);
    EXPECT_EQ(store.KeepAside("data.save"), std::nullopt);

    EXPECT_EQ(directory.Read("data.save"), "bad");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("data.save.corrupt.1000"));
}

TEST_F(FileStoreTest, KeepCopyAsideLeavesTheFileAndTheCopyOutlivesItsReplacement) {
    directory.Write("data.save.corrupt", "kept earlier");
    directory.Write("prefs.json", "partly bad");

    // The first name is free although data.save.corrupt exists: the numbering is separate for each
    // file.
    EXPECT_EQ(store.KeepCopyAside("prefs.json"), directory.Path() / "prefs.json.corrupt");
    EXPECT_EQ(store.KeepCopyAside("data.save"), std::nullopt);  // nothing to copy
    ASSERT_TRUE(store.WriteText("prefs.json", "good"));

    EXPECT_EQ(directory.Read("prefs.json.corrupt"), "partly bad");
    EXPECT_EQ(directory.Read("prefs.json"), "good");
    EXPECT_EQ(directory.Read("data.save.corrupt"), "kept earlier");
    EXPECT_THAT(logLines, IsEmpty());
}

// A pipe would hold a read (and the start of the game) until someone writes to it; a
// device may never end. Neither is waited on.
TEST_F(FileStoreTest, WhatIsNotARegularFileCannotBeReadAndCanBeKeptAside) {
    ASSERT_EQ(::mkfifo((directory.Path() / "pipe").c_str(), 0600), 0);
    // Reading through this link would deliver zeros without end. KeepAside renames the link
    // itself, so the device is not involved.
    std::filesystem::create_symlink("/dev/zero", directory.Path() / "device");
    std::filesystem::create_directory(directory.Path() / "folder");
    for (const char* name : {"pipe", "device", "folder"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that the counts below belong to one kind of file.
        logLines.clear();
        EXPECT_TRUE(store.Exists(name));
        EXPECT_EQ(store.ReadText(name), std::nullopt);
        EXPECT_EQ(store.ReadLines(name), std::nullopt);
        // One line each from ReadText and ReadLines: failed reads are reported call by call, not
        // merged as failed writes are.
        ASSERT_EQ(logLines.size(), 2u);
        EXPECT_THAT(logLines[0], HasSubstr((directory.Path() / name).string()));
        // Without the log line, for a caller that reports it in its own.
        std::string problem;
        EXPECT_EQ(store.ReadText(name, problem), std::nullopt);
        EXPECT_EQ(problem, "not a regular file");
        EXPECT_EQ(logLines.size(), 2u);
        EXPECT_TRUE(store.KeepAside(name));
        EXPECT_FALSE(store.Exists(name));
    }
    EXPECT_EQ(directory.Listing(), "device.corrupt folder.corrupt pipe.corrupt");
}

TEST_F(FileStoreTest, KeepAsideOfAnAbsentFileDoesNothing) {
    // Nothing to move is an ordinary result, returned as nullopt without a log line.
    EXPECT_FALSE(store.KeepAside("prefs.json"));
    EXPECT_EQ(directory.Listing(), "");
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(FileStoreTest, NamesOutsideTheDirectoryAreRefused) {
    testsupport::TempDirectory outside;
    outside.Write("victim.txt", "keep me");
    const std::string victim = (outside.Path() / "victim.txt").string();
    // Climbs out of the store's directory and into its neighbour, which reaches the victim when
    // both temporary directories have the same parent.
    const std::string relativeVictim = "../" + outside.Path().filename().string() + "/victim.txt";
    // Refused are the empty name, separators of both kinds, absolute paths and two dots in a row
    // wherever they stand, as in "save..json". The last name needs its length of 3, or it would
    // end at the NUL and be the valid name "a".
    const std::string names[] = {"",
                                 ".",
                                 "..",
                                 "a/b.txt",
                                 "/tmp/x.txt",
                                 victim,
                                 relativeVictim,
                                 "..hidden",
                                 "a\\b.txt",
                                 "save..json",
                                 std::string("a\0b", 3)};

    for (const std::string& name : names) {
        // Starts the count afresh for this name. The five calls below add four lines together, so
        // at least one of them refuses without logging.
        logLines.clear();
        EXPECT_FALSE(store.WriteText(name, "overwritten")) << name;
        EXPECT_EQ(store.ReadText(name), std::nullopt) << name;
        EXPECT_FALSE(store.Exists(name)) << name;
        EXPECT_FALSE(store.KeepAside(name)) << name;
        EXPECT_EQ(store.PathOf(name), std::filesystem::path()) << name;
        // One line per refused call.
        EXPECT_EQ(logLines.size(), 4u) << name;
    }

    // The contents and the listing show that no call reached the other directory, whatever it
    // returned.
    EXPECT_EQ(outside.Read("victim.txt"), "keep me");
    EXPECT_EQ(outside.Listing(), "victim.txt");
    EXPECT_EQ(directory.Listing(), "");
    EXPECT_THAT(writes, IsEmpty());
}

TEST_F(FileStoreTest, PlainNamesWithDotsAreAccepted) {
    // Dots are fine at the start and in several places as long as no two are adjacent, and so are
    // spaces: "save.v2.json" passes where "save..json" does not.
    const std::string names[] = {"prefs.json", ".hidden", "save.v2.json", "a-b_c d"};
    for (const std::string& name : names) {
        EXPECT_TRUE(FileStore::IsValidFileName(name)) << name;
        EXPECT_TRUE(store.WriteText(name, name)) << name;
        EXPECT_EQ(store.ReadText(name), name) << name;
    }
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(FileStoreTest, FailuresOfOneKindAreLoggedOnceUntilSavingWorksAgain) {
    // Blocks every write of both files, for root too.
    const auto block = [&](const char* name) {
        // Removes a plain file left by an earlier successful write; when there is none, this does
        // nothing. The non-empty directory put in its place defeats both the rename of a write and
        // the opening for an append.
        std::filesystem::remove(directory.Path() / name);
        std::filesystem::create_directory(directory.Path() / name);
        directory.Write(std::string(name) + "/inside", "x");
    };
    const auto unblock = [&](const char* name) {
        std::filesystem::remove_all(directory.Path() / name);
    };
    block("save.txt");
    block("log.jsonl");
    // Six failures over two files, and still a single line, for the first of them.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(store.WriteText("save.txt", "new"));
        EXPECT_FALSE(store.AppendLines("log.jsonl", "line\n"));
    }
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr((directory.Path() / "save.txt").string()));
    EXPECT_TRUE(store.AnyWriteFailing());

    // Other files write as usual meanwhile.
    EXPECT_TRUE(store.WriteText("other.txt", "fine"));
    unblock("save.txt");
    EXPECT_TRUE(store.WriteText("save.txt", "new"));
    // Still one file failing: no news yet.
    EXPECT_EQ(logLines.size(), 1u);
    unblock("log.jsonl");
    EXPECT_TRUE(store.AppendLines("log.jsonl", "line\n"));
    // The line about recovery comes when the last failing file has been written, not at the first
    // success.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_THAT(logLines[1], HasSubstr("works again"));
    EXPECT_FALSE(store.AnyWriteFailing());
    EXPECT_THAT(writes, ElementsAre("other.txt", "save.txt", "log.jsonl"));

    // A later failure is news again.
    block("save.txt");
    EXPECT_FALSE(store.WriteText("save.txt", "newer"));
    // Failure, recovery and the new failure make three lines.
    EXPECT_EQ(logLines.size(), 3u);
}

TEST_F(FileStoreTest, AFullDiskIsOneLineForEveryFileAndEveryTry) {
    directory.Write("log.jsonl", "old line\n");
    {
        // Under a limit of zero no file can grow, which acts like a full disk for the four files.
        // The 12 failed calls are to give one line.
        FileSizeLimit full(0);
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_FALSE(store.WriteText("data.save", "{}"));
            EXPECT_FALSE(store.WriteText("prefs.json", "{}"));
            EXPECT_FALSE(store.AppendLines("log.jsonl", "new line\n"));
            // The file did not exist before, so an append that creates it and then cannot write
            // has to remove it again.
            EXPECT_FALSE(store.AppendLines("new.jsonl", "first line\n"));
        }
    }
    EXPECT_EQ(logLines.size(), 1u);
    // Not even an empty file is left where there was none.
    EXPECT_EQ(directory.Listing(), "log.jsonl");
    EXPECT_EQ(directory.Read("log.jsonl"), "old line\n");
    EXPECT_EQ(store.SuccessfulWriteCount(), 0u);

    // Four files are failing now, and each has to succeed once before the recovery is logged, so
    // the count stays at 1 until the append to new.jsonl.
    EXPECT_TRUE(store.WriteText("data.save", "{}"));
    EXPECT_TRUE(store.WriteText("prefs.json", "{}"));
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(store.AppendLines("log.jsonl", "new line\n"));
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(store.AppendLines("new.jsonl", "first line\n"));
    EXPECT_EQ(logLines.size(), 2u);
    // Only the four successes after the limit was lifted are counted, none of the 12 failures.
    EXPECT_EQ(store.SuccessfulWriteCount(), 4u);
    EXPECT_EQ(directory.Read("log.jsonl"), "old line\nnew line\n");
}

TEST_F(FileStoreTest, AppendedLinesGoAfterWhatIsThere) {
    ASSERT_TRUE(store.AppendLines("log.jsonl", "one\n"));
    ASSERT_TRUE(store.AppendLines("log.jsonl", "two\nthree\n"));
    // Appending nothing succeeds without writing, so the listener hears of two writes and not
    // three.
    ASSERT_TRUE(store.AppendLines("log.jsonl", ""));

    EXPECT_EQ(directory.Read("log.jsonl"), "one\ntwo\nthree\n");
    EXPECT_EQ(store.ReadLines("log.jsonl"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_THAT(writes, ElementsAre("log.jsonl", "log.jsonl"));
    EXPECT_EQ(directory.Listing(), "log.jsonl");
    EXPECT_THAT(logLines, IsEmpty());
}

// A line counts only once its line break is on disk, so text after the last break is the remains
// of an interrupted append. Reading skips it, and the next append cuts it off first, since
// otherwise the new line would be glued to it.
TEST_F(FileStoreTest, ATornLastLineIsLeftOutOnReadAndCutOffByTheNextAppend) {
    struct Case {
        std::string before;
        std::vector<std::string> read;
        std::string after;
    };
    // With "one\ntw" the read gives "one", and appending "next\n" drops "tw" and leaves
    // "one\nnext\n". An empty line that has its break is a whole line and stays. The torn end may
    // be long, here 10000 characters.
    const Case cases[] = {
        {"one\ntw", {"one"}, "one\nnext\n"},
        {"torn", {}, "next\n"},
        {"one\n\n" + std::string(10000, 'x'), {"one", ""}, "one\n\nnext\n"},
        {"", {}, "next\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.substr(0, 20));
        directory.Write("log.jsonl", c.before);
        EXPECT_EQ(store.ReadLines("log.jsonl"), c.read);
        ASSERT_TRUE(store.AppendLines("log.jsonl", "next\n"));
        EXPECT_EQ(directory.Read("log.jsonl"), c.after);
    }
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(FileStoreTest, AnAppendThatCannotFinishLeavesTheFileAsItWas) {
    directory.Write("log.jsonl", "old\n");
    bool appended = true;
    {
        FileSizeLimit limit(16);
        // The file holds 4 bytes and 101 more are to be added, so the limit of 16 leaves room for
        // only a part. Whatever got in has to be taken out again.
        appended = store.AppendLines("log.jsonl", std::string(100, 'n') + "\n");
    }
    EXPECT_FALSE(appended);
    EXPECT_EQ(directory.Read("log.jsonl"), "old\n");
    EXPECT_THAT(writes, IsEmpty());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("log.jsonl"));
}

TEST_F(FileStoreTest, AppendTakesOnlyWholeLines) {
    // Accepted, this text would look like a torn line and be cut off by the next append.
    EXPECT_FALSE(store.AppendLines("log.jsonl", "no break"));
    EXPECT_FALSE(store.AppendLines("../log.jsonl", "line\n"));
    // Wrong arguments are logged for each call, unlike failures of the disk, which are merged.
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_EQ(directory.Listing(), "");
}

TEST_F(FileStoreTest, OpeningRemovesTemporariesOfRunsThatAreGone) {
    // A process that has ended: its number is free until the system hands it out again.
    const pid_t gone = ::fork();
    // The child leaves through _exit, so it runs none of the test program's exit handlers. Waiting
    // for it matters too: until it is reaped, its process number still counts as in use.
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    // The name of a temporary carries the target, the number of the writing process and a further
    // number, which is how an abandoned one can be told from one still being written.
    const std::string leftover = ".data.save." + std::to_string(gone) + "-0.tmp";
    // The parent of the test process is another process that is still running, so a temporary with
    // its number must be left alone.
    const std::string running = ".prefs.json." + std::to_string(::getppid()) + "-3.tmp";
    directory.Write(leftover, "half a save");
    directory.Write(running, "another game's write under way");
    directory.Write(".hidden.tmp", "not ours");
    directory.Write("data.save", "kept");

    // The cleanup happens on construction. The store of the fixture was built before these files
    // were written, so a second one is needed to find them.
    DiskFileStore reopened(directory.Path(), log);

    EXPECT_EQ(directory.Listing(), ".hidden.tmp " + running + " data.save");
    EXPECT_THAT(logLines, IsEmpty());
}

}  // namespace
}  // namespace engine
