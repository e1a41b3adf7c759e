#include "engine/services/DailyRewardCalendar.h"

namespace engine {

DailyReward DailyRewardCalendar::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(_rewards.size())) {
        return {};
    }
    return _rewards[static_cast<std::size_t>(day - 1)];
}

void DailyRewardCalendar::Claim(int day) {
    OnClaimPrize.Raise(day);
}

}  // namespace engine
