// A full disk or a data directory that cannot be written: the game goes on, logs one
// line, and every file is written at the next save trigger once the trouble is over.
// Each trouble is made so that it holds for root too (permissions do not stop root).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameManager.h"
#include "game/core/Save.h"
#include "game/core/SaveManager.h"
#include "tests/game/GameWorld.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDirectory.h"

namespace gametest {
namespace {

using game::GameState;
using nlohmann::json;
using ::testing::HasSubstr;

enum class Trouble {
    FullDisk,       // every write fails with EFBIG
    DirectoryGone,  // a plain file stands where the data directory was
    SaveBlocked,    // a directory stands where one file must go
    PreferencesBlocked,
    AnalyticsBlocked,
    CalendarBlocked,
};

const char* NameOf(Trouble trouble) {
    const char* const names[] = {"FullDisk",           "DirectoryGone",    "SaveBlocked",
                                 "PreferencesBlocked", "AnalyticsBlocked", "CalendarBlocked"};
    return names[static_cast<int>(trouble)];
}

void PrintTo(Trouble trouble, std::ostream* out) {
    *out << NameOf(trouble);
}

std::string TroubleName(const testing::TestParamInfo<Trouble>& info) {
    return NameOf(info.param);
}

// Makes the trouble happen to a data directory, and ends it.
class StorageTrouble {
public:
    StorageTrouble(Trouble trouble, const std::filesystem::path& directory)
        : _trouble(trouble), _directory(directory) {}
    ~StorageTrouble() { End(); }
    StorageTrouble(const StorageTrouble&) = delete;
    StorageTrouble& operator=(const StorageTrouble&) = delete;

    void Begin() {
        _on = true;
        switch (_trouble) {
            case Trouble::FullDisk:
                _full.emplace(0);
                break;
            case Trouble::DirectoryGone:
                std::filesystem::rename(_directory, Away());
                std::ofstream(_directory) << "not a directory";
                break;
            default:
                std::filesystem::create_directory(BlockedPath());
                std::ofstream(BlockedPath() / "inside") << "keeps it in the way";
                break;
        }
    }

    void End() {
        if (!_on) {
            return;
        }
        _on = false;
        switch (_trouble) {
            case Trouble::FullDisk:
                _full.reset();
                break;
            case Trouble::DirectoryGone:
                std::filesystem::remove(_directory);
                std::filesystem::rename(Away(), _directory);
                break;
            default:
                std::filesystem::remove_all(BlockedPath());
                break;
        }
    }

private:
    std::filesystem::path Away() const { return _directory.string() + ".away"; }
    std::filesystem::path BlockedPath() const {
        switch (_trouble) {
            case Trouble::SaveBlocked:
                return _directory / game::SaveManager::FileName;
            case Trouble::PreferencesBlocked:
                return _directory / engine::Preferences::FileName;
            case Trouble::AnalyticsBlocked:
                return _directory / engine::LocalAnalyticsService::FileName;
            default:
                return _directory / engine::DailyRewardCalendar::FileName;
        }
    }

    Trouble _trouble;
    std::filesystem::path _directory;
    std::optional<testsupport::FileSizeLimit> _full;
    bool _on = false;
};

const std::chrono::sys_days Today{std::chrono::year{2026} / 12 / 23};

json Event(const char* status, const char* level) {
    return {{"status", status}, {"progression", level}};
}

class UnwritableDataTest : public ::testing::TestWithParam<Trouble> {
protected:
    GameWorld& Start() {
        _world.emplace(_data.Path());
        _world->Calendar().SetToday(Today);
        _world->Calendar().Open(_world->Runtime());
        _world->Boot();
        return *_world;
    }

    // Log lines about the data directory since `from`.
    std::vector<std::string> StorageLines(std::size_t from) const {
        std::vector<std::string> lines;
        for (std::size_t i = from; i < _world->log.size(); ++i) {
            if (_world->log[i].find(_data.Path().string()) != std::string::npos) {
                lines.push_back(_world->log[i]);
            }
        }
        return lines;
    }

    // A level won, the day's reward claimed, the app paused and sent to the background,
    // the next level started: every file of the data directory has something to write.
    void PlayWhileTroubled(GameWorld& world) {
        world.PlayLevel(1);
        world.Game().EndGame(true);
        ASSERT_TRUE(world.Calendar().ClaimToday());
        world.Runtime().SendApplicationPause(true);
        world.RunFrames(2);
        world.Runtime().SendApplicationPause(false);
        world.Runtime().SendApplicationFocus(false);
        world.RunFrames(2);
        world.Runtime().SendApplicationFocus(true);
        world.Game().LoadNextLevel(true, -1);
        // The game goes on as if nothing happened.
        ASSERT_TRUE(world.RunUntilState(GameState::RUNGAME));
        EXPECT_EQ(world.Game().CurrentLevelName(), "Level2");
    }

    // The next save trigger once the disk takes writes again.
    void SaveAgain(GameWorld& world) {
        world.Saves().SetPlayerSkin(1);
        world.Runtime().SendApplicationPause(true);
        world.RunFrames(1);
    }

    void ExpectEverythingSaved(GameWorld& world) {
        std::string problem;
        const std::optional<game::Save> save =
            game::Save::FromJson(_data.Read("data.save"), problem);
        ASSERT_TRUE(save) << problem;
        EXPECT_EQ(save->lastCompletedLevel, 1);
        EXPECT_EQ(save->player_selectedSkin, 1);

        const json preferences = json::parse(_data.Read("prefs.json"));
        EXPECT_EQ(preferences["Coin"], world.Game().Coins());
        EXPECT_EQ(preferences["MY_REWARD_KEY"], 100);

        EXPECT_EQ(world.AnalyticsEvents(),
                  (std::vector<json>{Event("start", "Level1"), Event("complete", "Level1"),
                                     Event("start", "Level2")}));
        EXPECT_EQ(json::parse(_data.Read("calendar.json")),
                  (json{{"lastClaim", "2026-12-23"}, {"day", 1}}));
        // Nothing half-written is left behind.
        EXPECT_EQ(_data.Listing(), "analytics.jsonl calendar.json data.save prefs.json");
    }

    testsupport::TempDirectory _data;
    std::optional<GameWorld> _world;
};

TEST_P(UnwritableDataTest, TheGameGoesOnLogsOneLineAndSavesEverythingOnceItCan) {
    GameWorld& world = Start();
    StorageTrouble trouble(GetParam(), _data.Path());
    const std::size_t logBefore = world.log.size();
    trouble.Begin();

    PlayWhileTroubled(world);
    ASSERT_EQ(StorageLines(logBefore).size(), 1u);
    EXPECT_THAT(StorageLines(logBefore)[0], HasSubstr("Cannot save"));

    trouble.End();
    SaveAgain(world);
    ExpectEverythingSaved(world);
    const std::vector<std::string> lines = StorageLines(logBefore);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], HasSubstr("works again"));
}

INSTANTIATE_TEST_SUITE_P(Troubles, UnwritableDataTest,
                         ::testing::Values(Trouble::FullDisk, Trouble::DirectoryGone,
                                           Trouble::SaveBlocked, Trouble::PreferencesBlocked,
                                           Trouble::AnalyticsBlocked, Trouble::CalendarBlocked),
                         TroubleName);

// The same troubles from before the start: the game boots as on a first run.
class UnwritableFromTheStartTest : public UnwritableDataTest {};

TEST_P(UnwritableFromTheStartTest, TheGameStartsAsOnAFirstRunAndSavesOnceItCan) {
    StorageTrouble trouble(GetParam(), _data.Path());
    trouble.Begin();
    GameWorld& world = Start();
    EXPECT_TRUE(world.Saves().FirstBoot());
    EXPECT_EQ(world.Game().CurrentLevelName(), "Level1");

    PlayWhileTroubled(world);
    ASSERT_EQ(StorageLines(0).size(), 1u);

    trouble.End();
    SaveAgain(world);
    ExpectEverythingSaved(world);
    EXPECT_EQ(StorageLines(0).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Troubles, UnwritableFromTheStartTest,
                         ::testing::Values(Trouble::FullDisk, Trouble::DirectoryGone), TroubleName);

}  // namespace
}  // namespace gametest
