#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class FileStore;

// Integer settings kept in prefs.json, one JSON object. Changes stay in memory until
// Flush. Keys the game does not know, or whose values are not integers, are written back
// untouched, so an older build never destroys what a newer one saved.
class Preferences {
public:
    static constexpr std::string_view FileName = "prefs.json";

    // Loads at once.
    explicit Preferences(FileStore& store);

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Replaces what is in memory, unflushed changes included, with the file. A file that
    // cannot be read or parsed is kept aside as prefs.json.corrupt and the defaults apply;
    // the next Flush then writes a fresh file. When it cannot be moved aside at once (a
    // read-only directory), Flush moves it first.
    void Load();

    // The stored value, or `defaultValue` when the key is missing or does not hold a
    // 32-bit integer.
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

    FileStore& _store;
    nlohmann::json _values = nlohmann::json::object();
    bool _changed = false;
    // The file that could not be used could not be moved aside either, at load.
    bool _badFileInTheWay = false;
};

}  // namespace engine
