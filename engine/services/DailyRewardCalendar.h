#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameService.h"

namespace engine {

// What one calendar day pays: a unit ("Coins") and an amount.
struct DailyReward {
    std::string unit;
    int reward = 0;
};

// The daily-reward calendar: days counted from 1, each with its reward, and a claim
// event that carries the claimed day. Its screen, clock and storage come with the
// calendar itself; for now a claim is made in code.
class DailyRewardCalendar : public FrameService {
public:
    explicit DailyRewardCalendar(std::vector<DailyReward> rewards) : _rewards(std::move(rewards)) {}

    // The day's record; an empty one for a day the calendar does not have.
    DailyReward GetReward(int day) const;

    // Raises OnClaimPrize with the day.
    void Claim(int day);

    Event<int> OnClaimPrize;

private:
    std::vector<DailyReward> _rewards;
};

}  // namespace engine
