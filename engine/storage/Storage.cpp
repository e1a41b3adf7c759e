/*
 * Starts the run on an in-memory store and swaps in a disk store when Open is called, building the
 * preferences anew over it.
 */
#include "engine/storage/Storage.h"

#include "engine/core/Runtime.h"
#include "engine/storage/DiskFileStore.h"
#include "engine/storage/MemoryFileStore.h"
#include "engine/storage/Preferences.h"

namespace engine {

Storage::Storage(Runtime& runtime)
    : _runtime(runtime),
      _files(std::make_unique<MemoryFileStore>(runtime.GetLog())),
      _preferences(std::make_unique<Preferences>(*_files)) {}

Storage::~Storage() = default;

void Storage::Open(const std::filesystem::path& dataDirectory) {
    // The preferences hold a reference to the store, so they must go before it is replaced.
    _preferences.reset();
    _files = std::make_unique<DiskFileStore>(dataDirectory, _runtime.GetLog());
    _files->AddWriteListener([this](std::string_view fileName) {
        _runtime.GetTrace().Emit("save", {{"file", fileName}});
    });
    // Built after the listener is added, because loading can already rewrite the file and that
    // write has to be traced too.
    _preferences = std::make_unique<Preferences>(*_files);
}

Storage& GetStorage(const Runtime& runtime) {
    return runtime.RequiredService<Storage>("storage");
}

FileStore& Files(const Runtime& runtime) {
    return GetStorage(runtime).Files();
}

Preferences& Prefs(const Runtime& runtime) {
    return GetStorage(runtime).Prefs();
}

}  // namespace engine
