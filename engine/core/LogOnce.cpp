/*
 * Looks a key up in the set of those already logged and stores it when new, so a line passes only
 * on its key's first coming.
 */
#include "engine/core/LogOnce.h"

#include "engine/core/Log.h"

namespace engine {

bool LogOnce::IsFirst(std::string_view key) {
    if (_logged.find(key) != _logged.end()) {
        return false;
    }
    _logged.emplace(key);
    return true;
}

void LogOnce::Error(Log& log, std::string_view key, std::string_view line) {
    if (IsFirst(key)) {
        log.Error(line);
    }
}

void LogOnce::Warning(Log& log, std::string_view key, std::string_view line) {
    if (IsFirst(key)) {
        log.Warning(line);
    }
}

}  // namespace engine
