#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Time;

// The automation trace: one JSON object per line, each with `t` (unscaled seconds),
// `frame` and `ev` first. Emitting with no open sink costs nothing.
class Trace {
public:
    using Fields = nlohmann::ordered_json;

    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void BindClock(const Time& time) { _time = &time; }

    // "-" writes to standard output. Returns false (and stays closed) when the file
    // cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return _file != nullptr; }

    // The first write that failed (a full disk, a closed output) closes the trace: a
    // trace with a line missing would mislead whoever reads it. Empty while all is well.
    bool WriteFailed() const { return !_writeError.empty(); }
    const std::string& WriteError() const { return _writeError; }

    void Emit(std::string_view event, const Fields& fields = Fields::object());

private:
    void FailWrite(int error);

    const Time* _time = nullptr;
    std::FILE* _file = nullptr;
    bool _ownsFile = false;
    std::string _writeError;
};

}  // namespace engine
