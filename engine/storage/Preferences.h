#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class FileStore;

// Integer settings kept in prefs.json, one JSON object of 32-bit integers. Changes stay in
// memory until Flush. Keys the game does not know are written back untouched, so an older
// build never destroys what a newer one saved.
class Preferences {
public:
    static constexpr std::string_view FileName = "prefs.json";

    // Loads at once.
    explicit Preferences(FileStore& store);

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Replaces what is in memory, unflushed changes included, with the file. A file that
    // cannot be read or parsed is kept aside (FileStore::KeepAside) and the defaults apply;
    // the next Flush then writes a fresh file. A value that is not a 32-bit integer is one
    // the game cannot use either: a copy of the file is kept aside, the values that read
    // well stay, and the file is rewritten with them at once. Either way one line is
    // logged. When the file cannot be kept aside at once (a read-only directory), Flush
    // moves it first.
    void Load();

    // The stored value, or `defaultValue` when the key is missing.
    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    // True when GetInt would return the stored value.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes the file when something changed since the last load or flush. A failed write
    // (logged by the store) keeps the changes pending for the next Flush.
    void Flush();
    bool HasUnflushedChanges() const { return _changed; }

private:
    const nlohmann::json* Find(std::string_view key) const;
    // The defaults in place of a file that cannot be used at all.
    void StartOverFrom(std::string_view problem);
    // Keeps the values of `parsed` that the game can use; a copy of the file goes aside
    // when some cannot be.
    void TakeUsableValues(nlohmann::json parsed);

    FileStore& _store;
    nlohmann::json _values = nlohmann::json::object();
    bool _changed = false;
    // The file that could not be used could not be moved aside either, at load.
    bool _badFileInTheWay = false;
};

}  // namespace engine
