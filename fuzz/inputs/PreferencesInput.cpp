/*
 * Checks that preferences survive any starting file. Feed writes the bytes as the preferences
 * file, loads them, changes one key, flushes, and loads again through a second Preferences object.
 * The results are compared with a separate parse of the same bytes, which decides whether a copy
 * must have been kept aside and which integers must still be there.
 */
#include "fuzz/inputs/PreferencesInput.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNesting.h"
#include "engine/storage/JsonInt.h"
#include "engine/storage/Preferences.h"
#include "fuzz/inputs/Require.h"

namespace fuzz {

namespace {
// A key the game writes, changed by every input.
constexpr std::string_view ChangedKey = "Coin";
// Differs from -7 and 0, the defaults used in Feed, so reading it back cannot be mistaken for a
// missing key.
constexpr int ChangedValue = 1234567;

std::filesystem::path MakeDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tossfall-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and `pattern` holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary data directory");
    }
    return pattern;
}
}  // namespace

PreferencesInput::PreferencesInput() : _directory(MakeDirectory()), _store(_directory, _log) {
    _log.SetEchoToStandardError(false);
}

PreferencesInput::~PreferencesInput() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(_directory, ignored);
}

void PreferencesInput::PutFile(std::string_view bytes) const {
    std::error_code ignored;
    // Empties the whole directory, including a copy kept aside for an earlier input, which could
    // otherwise satisfy the checks in Feed. The stream closes on return, so the bytes are written
    // out before Preferences reads them.
    for (const auto& entry : std::filesystem::directory_iterator(_directory, ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
    std::ofstream file(_directory / engine::Preferences::FileName, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PreferencesInput::Feed(std::string_view bytes) {
    PutFile(bytes);
    // What the file holds, read apart from the code under test.
    const nlohmann::json held = nlohmann::json::parse(bytes, nullptr, false);
    // Valid JSON is not enough: [1] parses but is no object, and an object nested beyond the limit
    // counts as unreadable too.
    const bool readable = !held.is_discarded() && held.is_object() &&
                          engine::JsonNestingDepth(bytes) <= engine::MaxJsonNesting;

    engine::Preferences preferences(_store);
    for (std::string_view key : {"Coin", "Car", "MY_REWARD_KEY"}) {
        const int value = preferences.GetInt(key, -7);
        // One direction only: a missing key must give -7, while a present key may hold any
        // integer, -7 included.
        Require(preferences.HasKey(key) || value == -7,
                "a key without an integer reads as the default");
    }
    preferences.SetInt(ChangedKey, ChangedValue);
    preferences.Flush();
    Require(!preferences.HasUnflushedChanges(), "a flush to a writable directory succeeds");

    // A fresh object has to get the value from the store, not from the first one's memory.
    engine::Preferences reread(_store);
    Require(reread.GetInt(ChangedKey, 0) == ChangedValue, "a flushed value reads back");
    if (!readable) {
        Require(std::filesystem::exists(_directory / "prefs.json.corrupt"),
                "an unreadable file is kept aside");
        return;
    }
    // Stays true for an empty object, which has nothing to lose and so needs no copy.
    bool everyValueUsable = true;
    for (auto it = held.begin(); it != held.end(); ++it) {
        everyValueUsable = everyValueUsable && engine::JsonInt32(it.value()).has_value();
    }
    if (!everyValueUsable) {
        std::ifstream copy(_directory / "prefs.json.corrupt", std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(copy),
                               std::istreambuf_iterator<char>()};
        // The open check makes a missing copy fail by itself, and the comparison is byte for byte.
        Require(copy.is_open() && kept == bytes,
                "a file with a value the game cannot use is kept aside as it was");
    }
    // Runs for partly usable files too: integers must survive the flush, and keys with other
    // values must be absent. ChangedKey is left out because Feed has overwritten it.
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it.key() == ChangedKey) {
            continue;
        }
        const std::optional<int> number = engine::JsonInt32(it.value());
        Require(reread.HasKey(it.key()) == number.has_value(),
                "a flush keeps which keys hold integers");
        if (number) {
            Require(reread.GetInt(it.key(), 0) == *number, "a flush keeps every other integer");
        }
    }
}

}  // namespace fuzz
