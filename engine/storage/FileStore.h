#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// Text storage: whole files, and line-based files that grow at the end. File names are
// plain names: a name with a path separator or ".." is refused (logged, and the call
// fails) so nothing outside the store can be reached. A failed read is logged in one line.
// DiskFileStore keeps the files in a directory; MemoryFileStore keeps them for the run
// only, for a run that has no data directory.
class FileStore {
public:
    using WriteListener = std::function<void(std::string_view fileName)>;

    explicit FileStore(Log& log) : _log(log) {}
    virtual ~FileStore() = default;

    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    Log& GetLog() const { return _log; }

    // Where the file is, for messages; empty for a refused name.
    virtual std::filesystem::path PathOf(std::string_view fileName) const = 0;
    virtual bool Exists(std::string_view fileName) const = 0;

    // nullopt when the file is absent (silently) or cannot be read (logged).
    std::optional<std::string> ReadText(std::string_view fileName) const;
    // The same without the log line, for a caller that reports the file in a line of its
    // own: why a file that is there could not be read goes to `problem` (empty otherwise).
    virtual std::optional<std::string> ReadText(std::string_view fileName,
                                                std::string& problem) const = 0;

    // Replaces the file atomically: the old text or the new, never a mix. On failure the
    // old file stays as it was.
    virtual bool WriteText(std::string_view fileName, std::string_view text) = 0;

    // Adds `lines` (whole lines, each ending in '\n') at the end of the file, creating it
    // when missing. On failure the file keeps its old length.
    virtual bool AppendLines(std::string_view fileName, std::string_view lines) = 0;

    // The complete lines of a line-based file, without their '\n'; a torn last line is
    // left out. nullopt as ReadText.
    std::optional<std::vector<std::string>> ReadLines(std::string_view fileName) const;

    // Renames a file that cannot be used to the first free name of `fileName.corrupt`,
    // `fileName.corrupt.2`, `fileName.corrupt.3`, ..., so that neither the next write nor a
    // later bad file destroys what may still be recovered by hand. Returns where it was
    // moved to; nullopt when the file is absent or cannot be moved (logged as a failed
    // write), or when every name up to MostCopiesKeptAside is taken.
    virtual std::optional<std::filesystem::path> KeepAside(std::string_view fileName) = 0;

    // Puts the file, as it is now, under the same kind of name as KeepAside, and leaves it
    // in place: for a file that is partly usable and will be rewritten from what was.
    // nullopt (not logged) where that cannot be done, and the caller moves the file aside
    // instead.
    virtual std::optional<std::filesystem::path> KeepCopyAside(std::string_view fileName) = 0;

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
    virtual bool AnyWriteFailing() const = 0;

    static bool IsValidFileName(std::string_view fileName);

protected:
    // Logs a refused name; `action` says what was asked ("read", "save").
    bool CheckFileName(std::string_view fileName, std::string_view action) const;
    // What an append may do with `lines`: refused (a bad name, or text that does not end
    // in a line break; logged), nothing to write, or write them.
    enum class AppendCheck { Refused, NothingToAdd, Write };
    AppendCheck CheckAppend(std::string_view fileName, std::string_view lines) const;
    // Counts a successful write and tells the listeners.
    void Succeed(std::string_view fileName);
    // Where the files are, for the message about a refused name.
    virtual std::string Place() const = 0;

private:
    Log& _log;
    std::vector<WriteListener> _writeListeners;
    std::uint64_t _successfulWrites = 0;
};

}  // namespace engine
