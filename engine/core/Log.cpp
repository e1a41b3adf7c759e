/*
 * Sends lines of all three levels down one path: to standard error while the echo is on, then to
 * each listener in turn.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::Info(std::string_view line) {
    Write(line);
}
void Log::Warning(std::string_view line) {
    Write(line);
}
void Log::Error(std::string_view line) {
    Write(line);
}

void Log::Write(std::string_view line) {
    if (_echoToStandardError) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    for (const Listener& listener : _listeners) {
        listener(line);
    }
}

}  // namespace engine
