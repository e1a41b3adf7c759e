#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/Save.h"

// What the storage driver writes for each count, so the test can tell exactly which
// write a file holds.
namespace crashtest {

constexpr std::string_view SaveFile = "data.save";
constexpr std::string_view AnalyticsFile = "analytics.jsonl";
constexpr std::string_view CoinKey = "Coin";

// Records of changing length, so a torn file cannot pass for a whole one.
inline game::Save SaveRecord(int count) {
    game::Save save;
    save.lastCompletedLevel = count;
    save.player_selectedSkin = count % 7;
    for (int skin = 1; skin <= count % 40; ++skin) {
        save.player_unlockedSkins.push_back(skin);
    }
    save.enemy_unlockedSkins.assign(static_cast<std::size_t>(count % 13) + 1, count);
    return save;
}

inline std::string AnalyticsLine(int count) {
    const nlohmann::ordered_json line = {{"status", "start"},
                                         {"progression", "Level" + std::to_string(count)}};
    return line.dump();
}

}  // namespace crashtest
