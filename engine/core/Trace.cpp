/*
 * Writes events as JSON lines to a file or standard output. Open picks the sink, Emit builds and
 * flushes one line per event, and a failed write goes through FailWrite, which drops the sink and
 * keeps the error text until the next Open.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <system_error>

#include "engine/core/Time.h"

namespace engine {

Trace::~Trace() {
    Close();
}

bool Trace::Open(const std::string& path) {
    Close();
    _writeError.clear();
    if (path == "-") {
        _file = stdout;
        _ownsFile = false;
        return true;
    }
    _file = std::fopen(path.c_str(), "w");
    _ownsFile = _file != nullptr;
    return _file != nullptr;
}

void Trace::Close() {
    if (_file == nullptr) {
        return;
    }
    // The members are cleared first, so FailWrite finds no file here and the stream is closed
    // once, below, even after a failed flush.
    std::FILE* file = _file;
    const bool owned = _ownsFile;
    _file = nullptr;
    _ownsFile = false;
    errno = 0;
    if (std::fflush(file) != 0 && !WriteFailed()) {
        FailWrite(errno);
    }
    if (owned && std::fclose(file) != 0 && !WriteFailed()) {
        FailWrite(errno);
    }
}

void Trace::FailWrite(int error) {
    // An unset errno becomes EIO, since WriteFailed relies on the text not being empty.
    _writeError = std::generic_category().message(error != 0 ? error : EIO);
    // Standard output is not ours to close; it is only no longer written.
    if (_file != nullptr && _ownsFile) {
        std::fclose(_file);
    }
    _file = nullptr;
    _ownsFile = false;
}

void Trace::Emit(std::string_view event, const Fields& fields) {
    if (_file == nullptr) {
        return;
    }
    Fields line = Fields::object();
    const double seconds = _time ? _time->UnscaledNow() : 0.0;
    // Rounded to milliseconds: 1.23456 is written as 1.235.
    line["t"] = std::round(seconds * 1000.0) / 1000.0;
    line["frame"] = _time ? _time->FrameCount() : 0;
    line["ev"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A field named like one of the three above replaces its value.
        line[it.key()] = it.value();
    }
    // Invalid UTF-8 in a text must not stop the trace.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() ||
        std::fputc('\n', _file) == EOF || std::fflush(_file) != 0) {
        FailWrite(errno);
    }
}

}  // namespace engine
