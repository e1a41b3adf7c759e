#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/FileStore.h"
#include "engine/storage/WriteFailureReport.h"

namespace engine {

// The files of one directory. Anything but a regular file (a pipe, a device, a directory)
// cannot be read: it is never waited on. A write goes to a temporary that replaces the
// file, so a crash at any moment leaves the old or the new text; a directory removed since
// the store opened is made again. An append that a crash tore is cut off by the next one,
// and appends are not synced to the disk at once: a power loss may lose the last lines,
// never the older ones. Failed writes are logged as WriteFailureReport says, so a full
// disk does not flood the log.
class DiskFileStore : public FileStore {
public:
    // Removes the temporaries that writes of crashed runs left behind.
    DiskFileStore(std::filesystem::path directory, Log& log);

    const std::filesystem::path& Directory() const { return _directory; }

    using FileStore::ReadText;
    std::filesystem::path PathOf(std::string_view fileName) const override;
    bool Exists(std::string_view fileName) const override;
    std::optional<std::string> ReadText(std::string_view fileName,
                                        std::string& problem) const override;
    bool WriteText(std::string_view fileName, std::string_view text) override;
    bool AppendLines(std::string_view fileName, std::string_view lines) override;
    // The copy is a hard link, so it is whole at once.
    std::optional<std::filesystem::path> KeepCopyAside(std::string_view fileName) override;
    std::optional<std::filesystem::path> KeepAside(std::string_view fileName) override;
    bool AnyWriteFailing() const override { return _failures.AnyFailing(); }

private:
    std::string Place() const override { return _directory.string(); }
    std::filesystem::path TemporaryPathFor(std::string_view fileName);
    void RemoveLeftoverTemporaries();
    // open(2) for writing in the directory, making the directory first when it is gone.
    int OpenForWriting(const std::filesystem::path& path, int flags);
    bool Fail(std::string_view fileName, int error);
    // The first name of AsideName's sequence that nothing stands on; empty when none is left.
    std::filesystem::path FreeAsidePath(std::string_view fileName) const;

    std::filesystem::path _directory;
    WriteFailureReport _failures;
    unsigned _temporaryCounter = 0;
};

}  // namespace engine
