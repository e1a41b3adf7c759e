#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Keeps a run-time fault that comes back (every frame, every call) to one log line: each
// fault, named by a key, is logged the first time it comes and never again. By default a
// line is its own key; a caller whose line varies for the same fault (it names the object
// met this time) gives the key apart.
class LogOnce {
public:
    void Error(Log& log, std::string_view line) { Error(log, line, line); }
    void Error(Log& log, std::string_view key, std::string_view line);
    void Warning(Log& log, std::string_view line) { Warning(log, line, line); }
    void Warning(Log& log, std::string_view key, std::string_view line);

    // True the first time `key` comes: for a line that is worth making only then.
    bool IsFirst(std::string_view key);

    // What was logged may be logged again: the thing it was about has been replaced.
    void Forget() { _logged.clear(); }

private:
    std::set<std::string, std::less<>> _logged;
};

}  // namespace engine
