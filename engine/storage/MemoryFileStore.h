#pragma once

#include <map>
#include <string>

#include "engine/storage/FileStore.h"

namespace engine {

// Files kept for one run only, for a run without a data directory (a validation, a test):
// the game stores and reads back as it would on disk, and nothing outlives the run. Its
// writes cannot fail, so nothing here is ever held back for a retry.
class MemoryFileStore : public FileStore {
public:
    explicit MemoryFileStore(Log& log) : FileStore(log) {}

    // The bare name: the file is nowhere else.
    using FileStore::ReadText;
    std::filesystem::path PathOf(std::string_view fileName) const override;
    bool Exists(std::string_view fileName) const override;
    std::optional<std::string> ReadText(std::string_view fileName,
                                        std::string& problem) const override;
    bool WriteText(std::string_view fileName, std::string_view text) override;
    bool AppendLines(std::string_view fileName, std::string_view lines) override;
    std::optional<std::filesystem::path> KeepAside(std::string_view fileName) override;
    std::optional<std::filesystem::path> KeepCopyAside(std::string_view fileName) override;
    bool AnyWriteFailing() const override { return false; }

private:
    std::string Place() const override { return "the run's memory"; }
    // The first name of AsideName's sequence that no file has; empty when none is left.
    std::string FreeAsideName(std::string_view fileName) const;

    std::map<std::string, std::string, std::less<>> _files;
};

}  // namespace engine
