#pragma once

#include <string_view>

namespace game {

// Every integer preference the game keeps.
struct PreferenceKeys {
    // The coin balance.
    static constexpr std::string_view Coin = "Coin";
    // The car lock value, mirrored in SaveManager::CarLocked.
    static constexpr std::string_view Car = "Car";
    // Running total of every claimed daily reward's amount.
    static constexpr std::string_view MyReward = "MY_REWARD_KEY";
};

}  // namespace game
