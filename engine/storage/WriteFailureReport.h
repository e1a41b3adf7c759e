#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Keeps a run of failing writes to a few log lines. A full disk or a read-only folder makes
// every save fail the same way, again and again: the first failure of each kind (errno) is
// logged, repeats are not, and once every file that failed has been written again one line
// says that saving works again.
class WriteFailureReport {
public:
    WriteFailureReport(Log& log, std::filesystem::path directory);

    // `what` says what could not be done to the file ("Cannot save /path"); the error and
    // what happens next are added.
    void Failed(std::string_view fileName, int error, std::string_view what);
    void Succeeded(std::string_view fileName);

    // True while some file's last write failed.
    bool AnyFailing() const { return !_failingFiles.empty(); }

private:
    Log& _log;
    std::filesystem::path _directory;
    std::set<std::string, std::less<>> _failingFiles;
    // The errors already logged since writes last all worked.
    std::set<int> _reportedErrors;
};

}  // namespace engine
