#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/WriteFailureReport.h"

namespace engine {

class Log;

// Text storage in one directory: whole files, and line-based files that grow at the end.
// File names are plain names inside it: a name with a path separator or ".." is refused
// (logged, and the call fails) so nothing outside the directory can be reached. A failed
// read is logged in one line; failed writes are logged as WriteFailureReport says, so a
// full disk does not flood the log.
class FileStore {
public:
    using WriteListener = std::function<void(std::string_view fileName)>;

    // Removes the temporaries that writes of crashed runs left behind.
    FileStore(std::filesystem::path directory, Log& log);

    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    const std::filesystem::path& Directory() const { return _directory; }
    Log& GetLog() const { return _log; }

    // Empty for a refused name.
    std::filesystem::path PathOf(std::string_view fileName) const;
    bool Exists(std::string_view fileName) const;

    // nullopt when the file is absent (silently) or cannot be read (logged). Anything but a
    // regular file (a pipe, a device, a directory) cannot be read: it is never waited on.
    std::optional<std::string> ReadText(std::string_view fileName) const;
    // The same without the log line, for a caller that reports the file in a line of its
    // own: why a file that is there could not be read goes to `problem` (empty otherwise).
    std::optional<std::string> ReadText(std::string_view fileName, std::string& problem) const;

    // Replaces the file atomically: a crash at any moment leaves the old or the new text,
    // never a mix. On failure the old file stays as it was and no temporary is left behind.
    // A directory removed since the store opened is made again (also by AppendLines).
    bool WriteText(std::string_view fileName, std::string_view text);

    // Adds `lines` (whole lines, each ending in '\n') at the end of the file, creating it
    // when missing. Cheaper than rewriting a growing file, and safe enough for a log: a
    // crash can leave at most a torn last line, which ReadLines leaves out and the next
    // append cuts off. On failure the file keeps its old length. Not synced to the disk
    // at once: a power loss may lose the last lines, never the older ones.
    bool AppendLines(std::string_view fileName, std::string_view lines);

    // The complete lines of a line-based file, without their '\n'; a torn last line is
    // left out. nullopt as ReadText.
    std::optional<std::vector<std::string>> ReadLines(std::string_view fileName) const;

    // Renames a file that cannot be used to the first free name of `fileName.corrupt`,
    // `fileName.corrupt.2`, `fileName.corrupt.3`, ..., so that neither the next write nor a
    // later bad file destroys what may still be recovered by hand. Returns the path it was
    // moved to; nullopt when the file is absent or cannot be renamed (logged as a failed
    // write), or when every name up to MostCopiesKeptAside is taken.
    std::optional<std::filesystem::path> KeepAside(std::string_view fileName);

    // Puts the file, as it is now, under the same kind of name as KeepAside, and leaves it
    // in place: for a file that is partly usable and will be rewritten from what was. The
    // copy is a hard link, so it is whole at once; nullopt (not logged) where that cannot
    // be done, and the caller moves the file aside instead.
    std::optional<std::filesystem::path> KeepCopyAside(std::string_view fileName);

    // Past this many kept copies of one file something else is wrong, and the copies would
    // only fill the disk.
    static constexpr int MostCopiesKeptAside = 1000;
    // The name of the `number`th copy kept aside (from 1).
    static std::string AsideName(std::string_view fileName, int number);

    // Called after every successful WriteText or AppendLines, in the order added.
    void AddWriteListener(WriteListener listener) {
        _writeListeners.push_back(std::move(listener));
    }

    // Successful writes and appends since the store opened. Whoever holds back data after
    // a failure can compare it to see whether the store has taken a write since.
    std::uint64_t SuccessfulWriteCount() const { return _successfulWrites; }
    // True while some file's last write failed.
    bool AnyWriteFailing() const { return _failures.AnyFailing(); }

    static bool IsValidFileName(std::string_view fileName);

private:
    bool CheckFileName(std::string_view fileName, std::string_view action) const;
    std::filesystem::path TemporaryPathFor(std::string_view fileName);
    void RemoveLeftoverTemporaries();
    // open(2) for writing in the directory, making the directory first when it is gone.
    int OpenForWriting(const std::filesystem::path& path, int flags);
    bool Fail(std::string_view fileName, int error);
    // The first name of AsideName's sequence that nothing stands on; empty when none is left.
    std::filesystem::path FreeAsidePath(std::string_view fileName) const;
    void Succeed(std::string_view fileName);

    std::filesystem::path _directory;
    Log& _log;
    std::vector<WriteListener> _writeListeners;
    WriteFailureReport _failures;
    std::uint64_t _successfulWrites = 0;
    unsigned _temporaryCounter = 0;
};

}  // namespace engine
