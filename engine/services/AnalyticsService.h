#pragma once

#include <string_view>

#include "engine/core/FrameService.h"

namespace engine {

class Runtime;

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

// The game analytics service: progression events (a status and a progression name, the
// level). Every event sent is also written to the trace as `analytics`; where it goes
// from there is the provider's business.
class AnalyticsService : public FrameService {
public:
    explicit AnalyticsService(Runtime& runtime) : _runtime(runtime) {}

    // Once; later calls do nothing. Sending initialises first if nobody has.
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    void SendProgressionEvent(ProgressionStatus status, std::string_view progression);

protected:
    Runtime& GetRuntime() const { return _runtime; }

    virtual void OnInitialize() {}
    virtual void Deliver(ProgressionStatus status, std::string_view progression) = 0;

private:
    Runtime& _runtime;
    bool _initialized = false;
};

}  // namespace engine
