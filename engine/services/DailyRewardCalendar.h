#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameService.h"

namespace engine {

class DailyRewardScreen;
class Runtime;

// What one calendar day pays: a unit ("Coins") and an amount.
struct DailyReward {
    std::string unit;
    int reward = 0;
};

// The daily-reward calendar: days counted from 1, each with its reward, and a claim
// event that carries the claimed day. One claim per local calendar day; claiming on the
// day after the last claim moves on to the next day, and the streak starts over at day 1
// after the last day or after a missed day. What was claimed when is kept in its own
// file in the data directory, so a restart cannot claim twice; a claim that could not be
// written is written again at the end of the first frame in which the store has saved
// something since (a save trigger once the disk takes writes again).
class DailyRewardCalendar : public FrameService {
public:
    static constexpr std::string_view FileName = "calendar.json";

    explicit DailyRewardCalendar(std::vector<DailyReward> rewards);
    ~DailyRewardCalendar() override;

    // The day's record; an empty one for a day the calendar does not have.
    DailyReward GetReward(int day) const;
    int DayCount() const { return static_cast<int>(_rewards.size()); }

    // Raises OnClaimPrize with the day, whatever the calendar's own bookkeeping says.
    void Claim(int day);

    // The calendar's idea of today: the date set here, else the local date.
    void SetToday(std::chrono::sys_days today) { _today = today; }
    std::chrono::sys_days Today() const;

    // Reads the claims of earlier runs from the data directory (when the runtime has
    // one) and lets the screen open. Call once, before the first frame.
    void Open(Runtime& runtime);

    // The day today's claim pays, or paid when it was made already.
    int TodaysDay() const;
    bool CanClaimToday() const;
    bool IsClaimedDay(int day) const;
    // Records the claim, writes the file and raises OnClaimPrize; false (and nothing
    // happens) when today was claimed already.
    bool ClaimToday();

    // The calendar screen, above the menus. Opening needs Open first.
    void OpenScreen();
    void CloseScreen();
    bool IsScreenOpen() const { return _screen != nullptr; }

    void EndFrame(Runtime& runtime) override;

    Event<int> OnClaimPrize;

private:
    // Days since the last claim; none before the first claim.
    std::optional<int> DaysSinceLastClaim() const;
    void Load();
    void Store();

    std::vector<DailyReward> _rewards;
    std::optional<std::chrono::sys_days> _today;
    std::optional<std::chrono::sys_days> _lastClaim;
    int _lastDay = 0;
    Runtime* _runtime = nullptr;
    // False once an unreadable file could not be moved aside: it is not overwritten.
    bool _canStore = true;
    // The last claim is not in the file yet; the store's count of successful writes then.
    bool _storePending = false;
    std::uint64_t _writesAtFailure = 0;
    std::unique_ptr<DailyRewardScreen> _screen;
};

}  // namespace engine
