#include "engine/storage/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/JsonNesting.h"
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
    std::string readProblem;
    std::optional<std::string> text = _store.ReadText(FileName, readProblem);
    if (!text) {
        // No problem: it went between the two looks, which is no file at all.
        if (!readProblem.empty()) {
            StartOverFrom(fmt::format("cannot be read ({})", readProblem));
        }
        return;
    }
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        StartOverFrom("is not valid JSON");
    } else if (!parsed.is_object()) {
        StartOverFrom("is not a JSON object");
    } else if (JsonNestingDepth(*text) > MaxJsonNesting) {
        // Far beyond anything of ours, and the parser and writer recurse through it.
        StartOverFrom("nests too deep");
    } else {
        TakeUsableValues(std::move(parsed));
    }
}

void Preferences::StartOverFrom(std::string_view problem) {
    const std::string path = _store.PathOf(FileName).string();
    if (const std::optional<std::filesystem::path> aside = _store.KeepAside(FileName)) {
        _store.GetLog().Warning(
            fmt::format("Preferences file {} {}: moved aside to {}, using defaults", path, problem,
                        aside->string()));
    } else {
        _store.GetLog().Warning(fmt::format(
            "Preferences file {} {}: using defaults, and moving it aside before the next flush",
            path, problem));
        _badFileInTheWay = true;
    }
    // Replace the bad file at the next flush even if nothing is set meanwhile.
    _changed = true;
}

void Preferences::TakeUsableValues(nlohmann::json parsed) {
    // A value read as the default and then saved over would be lost without a word.
    std::string unusable;
    int unusableCount = 0;
    for (auto it = parsed.begin(); it != parsed.end();) {
        if (JsonInt32(*it)) {
            ++it;
            continue;
        }
        unusable += fmt::format("{}'{}'", unusableCount == 0 ? "" : ", ", it.key());
        ++unusableCount;
        it = parsed.erase(it);
    }
    _values = std::move(parsed);
    if (unusableCount == 0) {
        return;
    }
    const std::string path = _store.PathOf(FileName).string();
    const char* problem =
        unusableCount == 1 ? "is not a 32-bit whole number" : "are not 32-bit whole numbers";
    // A copy leaves the file in place until the rewrite replaces it; where no copy can be
    // made, the file itself goes aside.
    std::optional<std::filesystem::path> kept = _store.KeepCopyAside(FileName);
    if (!kept) {
        kept = _store.KeepAside(FileName);
    }
    _changed = true;
    if (!kept) {
        _store.GetLog().Warning(
            fmt::format("Preferences file {}: {} {}: the other values are used, and the file is "
                        "moved aside before the next flush",
                        path, unusable, problem));
        _badFileInTheWay = true;
        return;
    }
    _store.GetLog().Warning(
        fmt::format("Preferences file {}: {} {}: kept as {}, and the other values are used", path,
                    unusable, problem, kept->string()));
    // At once, so that a run that ends before its first flush does not find the same value
    // again and keep one more copy of it.
    Flush();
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
