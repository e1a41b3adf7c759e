/*
 * Routes each progression event first to the trace and then to the provider's Deliver, running the
 * provider's one-time setup before the first event.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/GuardedCall.h"
#include "engine/core/Runtime.h"

namespace engine {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

void AnalyticsService::Initialize() {
    if (_initialized) {
        return;
    }
    // Set before the hook runs, so a nested call from OnInitialize returns at once.
    _initialized = true;
    OnInitialize();
}

void AnalyticsService::SendProgressionEvent(ProgressionStatus status,
                                            std::string_view progression) {
    Initialize();
    // Traced before delivery, so the record exists even when Deliver fails.
    _runtime.GetTrace().Emit(
        "analytics", {{"status", ProgressionStatusName(status)}, {"progression", progression}});
    // Analytics must never cost the player a frame.
    GuardedCall(_runtime.GetLog(), "Analytics event", "", [&] { Deliver(status, progression); });
}

}  // namespace engine
