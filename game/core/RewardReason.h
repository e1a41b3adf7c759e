#pragma once

#include <cstdint>

namespace game {

// Why a rewarded video was asked for. The shop's own deferred unlocks (player and enemy
// skins) use the same numbers, so one table serves both.
struct RewardReason {
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t PlayerSkin = 1;
    static constexpr std::int32_t EnemySkin = 2;
    static constexpr std::int32_t Celebration = 3;
    static constexpr std::int32_t LevelReward = 4;
};

}  // namespace game
