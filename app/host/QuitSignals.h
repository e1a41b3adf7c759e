#pragma once

#include <signal.h>
#include <optional>

#include "engine/core/FrameService.h"

namespace app {

// SIGTERM, SIGINT and SIGHUP ask the game to quit, as the `quit` script command and the
// window's close button do: the quit notifications run, so progress is saved. The handler
// only notes the signal; the next frame's platform events turn it into the quit. A second
// signal ends the program at once, for a quit that hangs.
class QuitSignals : public engine::FrameService {
public:
    // Handles the signals while it lives; only one may exist at a time.
    QuitSignals();
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    void PollPlatformEvents(engine::Runtime& runtime) override;

    // The signal that asked to quit, if one has.
    std::optional<int> Received() const;

private:
    struct sigaction _previousTerminate {};
    struct sigaction _previousInterrupt {};
    struct sigaction _previousHangUp {};
    bool _quitSent = false;
};

}  // namespace app
