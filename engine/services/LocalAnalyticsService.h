#pragma once

#include <string>
#include <string_view>

#include "engine/services/AnalyticsService.h"

namespace engine {

// The analytics service of this build: every progression event is appended as one JSON
// line, {"status": "start", "progression": "Level1"}, to analytics.jsonl in the data
// directory.
class LocalAnalyticsService : public AnalyticsService {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    explicit LocalAnalyticsService(Runtime& runtime) : AnalyticsService(runtime) {}

protected:
    // Reads what earlier runs wrote, so that new lines go after it.
    void OnInitialize() override;
    void Deliver(ProgressionStatus status, std::string_view progression) override;

private:
    // The whole file as it should be; a failed write keeps the lines for the next one.
    std::string _lines;
    bool _canWrite = false;
};

}  // namespace engine
