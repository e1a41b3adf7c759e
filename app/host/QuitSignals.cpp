#include "app/host/QuitSignals.h"

#include <csignal>

#include <fmt/format.h>

#include "engine/core/Runtime.h"

namespace app {

namespace {
// A signal handler can safely touch nothing but a flag of this type, so this one value
// lives outside the object.
volatile std::sig_atomic_t receivedSignal = 0;

void NoteSignal(int signal) {
    receivedSignal = signal;
}

void Handle(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // The next one takes the default action: ending the program.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(signal, &action, &previous);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}
}  // namespace

QuitSignals::QuitSignals() {
    receivedSignal = 0;
    Handle(SIGTERM, _previousTerminate);
    Handle(SIGINT, _previousInterrupt);
    Handle(SIGHUP, _previousHangUp);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGTERM, &_previousTerminate, nullptr);
    sigaction(SIGINT, &_previousInterrupt, nullptr);
    sigaction(SIGHUP, &_previousHangUp, nullptr);
}

std::optional<int> QuitSignals::Received() const {
    const int signal = receivedSignal;
    if (signal == 0) {
        return std::nullopt;
    }
    return signal;
}

void QuitSignals::PollPlatformEvents(engine::Runtime& runtime) {
    const std::optional<int> signal = Received();
    if (!signal || _quitSent || runtime.QuitRequested()) {
        return;
    }
    _quitSent = true;
    runtime.GetLog().Info(fmt::format("Quitting on {}", SignalName(*signal)));
    runtime.SendApplicationQuit();
}

}  // namespace app
