/*
 * Works out which reward day is due from two stored facts, the date of the last claim and the day
 * it paid, and keeps them in a small JSON file. The gap between that date and today decides what a
 * claim pays, whether one is allowed and which days count as claimed. A claim updates the state,
 * writes the file, refreshes an open screen and only then raises the event. A failed write stays
 * pending until EndFrame can retry it.
 */
#include "engine/services/DailyRewardCalendar.h"

#include <cstdio>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/services/DailyRewardScreen.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

std::string DateText(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::optional<std::chrono::sys_days> ParseDate(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    char rest = 0;
    // The trailing %c catches leftovers: a character after the day makes the count 4, so only text
    // that ends right there gives 3.
    if (std::sscanf(text.c_str(), "%d-%u-%u%c", &year, &month, &day, &rest) != 3) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_days{date};
}

}  // namespace

DailyRewardCalendar::DailyRewardCalendar(std::vector<DailyReward> rewards)
    : _rewards(std::move(rewards)) {}

// Defined here because the unique_ptr needs the complete DailyRewardScreen, which the header only
// declares.
DailyRewardCalendar::~DailyRewardCalendar() = default;

DailyReward DailyRewardCalendar::GetReward(int day) const {
    if (day < 1 || day > DayCount()) {
        return {};
    }
    return _rewards[static_cast<std::size_t>(day - 1)];
}

void DailyRewardCalendar::Claim(int day) {
    OnClaimPrize.Raise(day);
}

std::chrono::sys_days DailyRewardCalendar::Today() const {
    if (_today) {
        return *_today;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Built from local date fields, so subtraction counts calendar dates and not 24-hour spans:
    // 23:50 and 00:10 the next night are one day apart.
    return std::chrono::sys_days{
        std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                    std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                    std::chrono::day{static_cast<unsigned>(local.tm_mday)}}};
}

void DailyRewardCalendar::Open(Runtime& runtime) {
    _runtime = &runtime;
    Load();
}

std::optional<int> DailyRewardCalendar::DaysSinceLastClaim() const {
    if (!_lastClaim) {
        return std::nullopt;
    }
    return static_cast<int>((Today() - *_lastClaim).count());
}

// With 7 days and day 3 claimed yesterday the gap is 1 and the result is 4; day 7 claimed
// yesterday wraps to 1, and so does any gap of 2 or more.
int DailyRewardCalendar::TodaysDay() const {
    const std::optional<int> since = DaysSinceLastClaim();
    if (!since || *since > 1) {
        return 1;
    }
    if (*since == 1) {
        return _lastDay >= DayCount() ? 1 : _lastDay + 1;
    }
    // Claimed today, or the clock went back before the last claim.
    return _lastDay;
}

bool DailyRewardCalendar::CanClaimToday() const {
    const std::optional<int> since = DaysSinceLastClaim();
    return DayCount() > 0 && (!since || *since >= 1);
}

bool DailyRewardCalendar::IsClaimedDay(int day) const {
    // Days of the current streak up to its last claim.
    const std::optional<int> since = DaysSinceLastClaim();
    // A streak that is broken, or complete and due to restart today, shows no claimed days.
    if (!since || *since > 1 || (*since == 1 && _lastDay >= DayCount())) {
        return false;
    }
    return day >= 1 && day <= _lastDay;
}

bool DailyRewardCalendar::ClaimToday() {
    if (!CanClaimToday()) {
        return false;
    }
    // Taken before _lastClaim changes: afterwards the gap is 0 and TodaysDay would return the old
    // _lastDay.
    const int day = TodaysDay();
    _lastClaim = Today();
    _lastDay = day;
    Store();
    if (_screen) {
        _screen->Refresh();
    }
    // Raised last, so handlers find the claim already recorded.
    Claim(day);
    return true;
}

void DailyRewardCalendar::OpenScreen() {
    if (_screen) {
        return;
    }
    if (_runtime == nullptr) {
        return;
    }
    _screen = std::make_unique<DailyRewardScreen>(*_runtime, *this);
}

void DailyRewardCalendar::CloseScreen() {
    _screen.reset();
}

void DailyRewardCalendar::Load() {
    FileStore& files = Files(*_runtime);
    if (!files.Exists(FileName)) {
        return;
    }
    std::optional<std::string> text = files.ReadText(FileName);
    // A failed read gives a null value and bad JSON a discarded one, since exceptions are off;
    // neither is an object, so both end with the file moved aside.
    nlohmann::json stored = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::optional<std::chrono::sys_days> lastClaim;
    int lastDay = 0;
    if (stored.is_object() && stored.contains("lastClaim") && stored["lastClaim"].is_string() &&
        stored.contains("day") && stored["day"].is_number_integer()) {
        lastClaim = ParseDate(stored["lastClaim"].get<std::string>());
        lastDay = stored["day"].get<int>();
    }
    // A stored day beyond DayCount is refused too, so a calendar that has become shorter than it
    // starts over.
    if (lastClaim && lastDay >= 1 && lastDay <= DayCount()) {
        _lastClaim = lastClaim;
        _lastDay = lastDay;
        return;
    }
    // Never overwrite what cannot be read: keep it for a look by hand.
    const std::string path = files.PathOf(FileName).string();
    if (const std::optional<std::filesystem::path> aside = files.KeepAside(FileName)) {
        _runtime->GetLog().Warning(
            fmt::format("Daily rewards: {} cannot be read: moved aside to {}, starting at day 1",
                        path, aside->string()));
    } else {
        _runtime->GetLog().Error(fmt::format(
            "Daily rewards: {} cannot be read or moved aside; claims are not kept", path));
        _canStore = false;
    }
}

void DailyRewardCalendar::Store() {
    if (_runtime == nullptr || !_canStore || !_lastClaim) {
        return;
    }
    const nlohmann::ordered_json stored = {{"lastClaim", DateText(*_lastClaim)}, {"day", _lastDay}};
    // The store logs a failure.
    FileStore& files = Files(*_runtime);
    _storePending = !files.WriteText(FileName, stored.dump(2) + "\n");
    _writesAtFailure = files.SuccessfulWriteCount();
}

void DailyRewardCalendar::EndFrame(Runtime& runtime) {
    // If the count stood at 12 at the failure, nothing is tried until it has moved on; a retry
    // that fails records the count anew.
    if (_storePending && Files(runtime).SuccessfulWriteCount() != _writesAtFailure) {
        Store();
    }
}

}  // namespace engine
