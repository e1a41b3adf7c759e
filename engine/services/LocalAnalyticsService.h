#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsService.h"

namespace engine {

// The analytics service of this build: every progression event is appended as one JSON
// line, {"status": "start", "progression": "Level1"}, to analytics.jsonl in the data
// directory. Lines that cannot be written wait in memory and go out, in order, with the
// next event or at the end of the first frame in which the store has saved something
// again (a save trigger after the disk got room).
class LocalAnalyticsService : public AnalyticsService {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    explicit LocalAnalyticsService(Runtime& runtime) : AnalyticsService(runtime) {}

    void EndFrame(Runtime& runtime) override;

protected:
    // Checks that what earlier runs wrote can be read, so that new lines go after it.
    void OnInitialize() override;
    void Deliver(ProgressionStatus status, std::string_view progression) override;

private:
    void WritePending();

    // Lines not yet in the file, each with its line break.
    std::string _pending;
    // The store's count of successful writes when the last append failed.
    std::uint64_t _writesAtFailure = 0;
    bool _canWrite = false;
};

}  // namespace engine
