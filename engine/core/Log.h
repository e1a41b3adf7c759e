#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform log: plain lines to standard error, and to whoever listens (the trace).
class Log {
public:
    using Listener = std::function<void(std::string_view line)>;

    void Info(std::string_view line);
    void Warning(std::string_view line);
    void Error(std::string_view line);

    void SetEchoToStandardError(bool echo) { _echoToStandardError = echo; }
    // Listeners are called with every line, in the order they were added.
    void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }

private:
    void Write(std::string_view line);

    bool _echoToStandardError = true;
    std::vector<Listener> _listeners;
};

}  // namespace engine
