#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// Whole-file text storage in one directory. File names are plain names inside it: a name
// with a path separator or ".." is refused (logged, and the call fails) so nothing outside
// the directory can be reached. Failures are logged in one line each.
class FileStore {
public:
    using WriteListener = std::function<void(std::string_view fileName)>;

    FileStore(std::filesystem::path directory, Log& log);

    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    const std::filesystem::path& Directory() const { return _directory; }
    Log& GetLog() const { return _log; }

    // Empty for a refused name.
    std::filesystem::path PathOf(std::string_view fileName) const;
    bool Exists(std::string_view fileName) const;

    // nullopt when the file is absent (silently) or cannot be read (logged).
    std::optional<std::string> ReadText(std::string_view fileName) const;

    // Replaces the file atomically: a crash at any moment leaves the old or the new text,
    // never a mix. On failure the old file stays as it was and no temporary is left behind.
    bool WriteText(std::string_view fileName, std::string_view text);

    // Renames a file that cannot be used to `fileName.corrupt` (replacing an older one), so
    // the next write does not destroy what may still be recovered by hand. False when the
    // file is absent or cannot be renamed (logged).
    bool KeepAside(std::string_view fileName);

    // Called after every successful WriteText, in the order added.
    void AddWriteListener(WriteListener listener) {
        _writeListeners.push_back(std::move(listener));
    }

    static bool IsValidFileName(std::string_view fileName);

private:
    bool CheckFileName(std::string_view fileName, std::string_view action) const;
    std::filesystem::path TemporaryPathFor(std::string_view fileName);

    std::filesystem::path _directory;
    Log& _log;
    std::vector<WriteListener> _writeListeners;
    unsigned _temporaryCounter = 0;
};

}  // namespace engine
