#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/FrameService.h"

namespace engine {

class FileStore;
class Preferences;
class Runtime;

// The run's persistent storage in the data directory: whole files and integer
// preferences. The host registers it and opens it once before the first frame; it takes
// no part in the frame itself. Every write is traced.
class Storage : public FrameService {
public:
    explicit Storage(Runtime& runtime);
    ~Storage() override;

    void Open(const std::filesystem::path& dataDirectory);
    bool IsOpen() const { return _files != nullptr; }
    FileStore& Files() { return *_files; }
    Preferences& Prefs() { return *_preferences; }

private:
    Runtime& _runtime;
    std::unique_ptr<FileStore> _files;
    std::unique_ptr<Preferences> _preferences;
};

// The run's storage, for components and hosts.
Storage& GetStorage(const Runtime& runtime);
// Whether the run's storage is registered and open.
bool HasStorage(const Runtime& runtime);
FileStore& Files(const Runtime& runtime);
Preferences& Prefs(const Runtime& runtime);

}  // namespace engine
