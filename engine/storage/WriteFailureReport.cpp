/*
 * Tracks the failing files and the error codes already logged in two sets, so log lines follow
 * changes of state, not single writes.
 */
#include "engine/storage/WriteFailureReport.h"

#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

WriteFailureReport::WriteFailureReport(Log& log, std::filesystem::path directory)
    : _log(log), _directory(std::move(directory)) {}

void WriteFailureReport::Failed(std::string_view fileName, int error, std::string_view what) {
    // Recorded before the repeat check: a second file failing with a known error logs nothing but
    // must still recover.
    _failingFiles.emplace(fileName);
    if (!_reportedErrors.insert(error).second) {
        return;
    }
    _log.Error(fmt::format(
        "{}: {}; the game goes on and tries again at each save, without logging the same "
        "failure again",
        what, std::strerror(error)));
}

void WriteFailureReport::Succeeded(std::string_view fileName) {
    const auto failing = _failingFiles.find(fileName);
    if (failing == _failingFiles.end()) {
        return;
    }
    _failingFiles.erase(failing);
    // With two files failing, the first to succeed is silent; the second logs and clears the
    // errors, so later failures are logged anew.
    if (_failingFiles.empty()) {
        _reportedErrors.clear();
        _log.Info(fmt::format("Saving to {} works again", _directory.string()));
    }
}

}  // namespace engine
