#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/FrameService.h"

namespace engine {

class FileStore;
class Preferences;
class Runtime;

// The run's storage: whole files and integer preferences. It is always there: until the
// host opens a data directory (once, before the first frame) files and preferences live in
// memory for the run only, as in a validation or a test. It takes no part in the frame
// itself. Every write to the data directory is traced; writes to memory are not, since no
// persistent file is written.
class Storage : public FrameService {
public:
    explicit Storage(Runtime& runtime);
    ~Storage() override;

    // Moves to the files of `dataDirectory`. What was stored in memory until then is
    // dropped: the host opens the directory before anything is stored.
    void Open(const std::filesystem::path& dataDirectory);
    FileStore& Files() { return *_files; }
    Preferences& Prefs() { return *_preferences; }

private:
    Runtime& _runtime;
    std::unique_ptr<FileStore> _files;
    std::unique_ptr<Preferences> _preferences;
};

// The run's storage, for components and hosts.
Storage& GetStorage(const Runtime& runtime);
FileStore& Files(const Runtime& runtime);
Preferences& Prefs(const Runtime& runtime);

}  // namespace engine
