#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/DiskFileStore.h"

namespace fuzz {

// Bytes as the preferences file, loaded from a data directory of its own. Whatever the
// file held, the game's keys read as integers, and after a change and a flush the file
// reads back with the change and with every other integer it held.
class PreferencesInput {
public:
    PreferencesInput();
    ~PreferencesInput();

    PreferencesInput(const PreferencesInput&) = delete;
    PreferencesInput& operator=(const PreferencesInput&) = delete;

    void Feed(std::string_view bytes);

private:
    void PutFile(std::string_view bytes) const;

    std::filesystem::path _directory;
    engine::Log _log;
    engine::DiskFileStore _store;
};

}  // namespace fuzz
