#include "engine/platform/FileChangeWatcher.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDirectory.h"

namespace {

using engine::FileChangeWatcher;
using Paths = std::vector<std::filesystem::path>;

// Both ways of watching tell the same: a file written, a file saved by renaming another
// over it, a file removed, each once; nothing when nothing changed. The writes follow each
// other closer than a file system's clock ticks.
TEST(FileChangeWatcherTest, TellsEachChangedFileOnceByEitherMethod) {
    for (FileChangeWatcher::Method method :
         {FileChangeWatcher::Method::Best, FileChangeWatcher::Method::ModificationTimes}) {
        SCOPED_TRACE(method == FileChangeWatcher::Method::Best ? "best" : "times");
        const testsupport::TempDirectory root;
        const std::filesystem::path scenes = root.Path() / "scenes";
        std::filesystem::create_directories(scenes);
        std::ofstream(scenes / "Old.json") << "{}";
        FileChangeWatcher watcher(root.Path(), method);
        EXPECT_EQ(watcher.TakeChanges(), Paths{});

        std::ofstream(scenes / "Level.json") << R"({"objects": []})";
        EXPECT_EQ(watcher.TakeChanges(), Paths{scenes / "Level.json"});
        EXPECT_EQ(watcher.TakeChanges(), Paths{});

        std::ofstream(root.Path() / "saving.tmp") << R"({"objects": [{}]})";
        watcher.TakeChanges();
        std::filesystem::rename(root.Path() / "saving.tmp", scenes / "Level.json");
        std::filesystem::remove(scenes / "Old.json");
        // The temporary file went too.
        EXPECT_EQ(watcher.TakeChanges(),
                  (Paths{root.Path() / "saving.tmp", scenes / "Level.json", scenes / "Old.json"}));
    }
}

}  // namespace
