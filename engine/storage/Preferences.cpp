#include "engine/storage/Preferences.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/JsonInt.h"

namespace engine {

Preferences::Preferences(FileStore& store) : _store(store) {
    Load();
}

void Preferences::Load() {
    _values = nlohmann::json::object();
    _changed = false;
    _badFileInTheWay = false;
    if (!_store.Exists(FileName)) {
        return;
    }

    std::string_view problem;
    if (std::optional<std::string> text = _store.ReadText(FileName)) {
        nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
        if (parsed.is_discarded()) {
            problem = "is not valid JSON";
        } else if (!parsed.is_object()) {
            problem = "is not a JSON object";
        } else {
            _values = std::move(parsed);
            return;
        }
    } else {
        problem = "cannot be read";
    }

    const std::string path = _store.PathOf(FileName).string();
    if (_store.KeepAside(FileName)) {
        _store.GetLog().Warning(
            fmt::format("Preferences file {} {}: moved aside to {}.corrupt, using defaults", path,
                        problem, path));
    } else {
        _store.GetLog().Warning(fmt::format(
            "Preferences file {} {}: using defaults, and moving it aside before the next flush",
            path, problem));
        _badFileInTheWay = true;
    }
    // Replace the bad file at the next flush even if nothing is set meanwhile.
    _changed = true;
}

const nlohmann::json* Preferences::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &*it;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    return JsonInt32(*value).value_or(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    const nlohmann::json* current = Find(key);
    if (current != nullptr && JsonInt32(*current) == value) {
        return;
    }
    _values[std::string(key)] = value;
    _changed = true;
}

bool Preferences::HasKey(std::string_view key) const {
    const nlohmann::json* value = Find(key);
    return value != nullptr && JsonInt32(*value).has_value();
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) {
        return;
    }
    _values.erase(it);
    _changed = true;
}

void Preferences::Flush() {
    if (!_changed) {
        return;
    }
    // Keys come from game code, but a bad byte in one must not make saving throw.
    // Once the directory takes changes again the bad file can go aside; should it still
    // not move, it is replaced, as the load said.
    if (_badFileInTheWay && _store.KeepAside(FileName)) {
        _badFileInTheWay = false;
    }
    const std::string text =
        _values.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (_store.WriteText(FileName, text)) {
        _changed = false;
    }
}

}  // namespace engine
