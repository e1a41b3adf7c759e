/*
 * Turns the progress record into JSON text and back. Reading begins with a default record, lets
 * the typed readers overwrite the fields whose keys are present, and range-checks the completion
 * count last. The first failure ends it with a description in `problem`, so a caller gets a whole
 * record or none. The key strings are written out separately for writing and reading and must stay
 * the same in both.
 */
#include "game/core/Save.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/storage/JsonInt.h"

namespace game {

namespace {
using nlohmann::json;

// Reads one key into `field` when present; false (with `problem` set) on a wrong type.
bool ReadInt(const json& object, const char* key, int& field, std::string& problem) {
    const auto found = object.find(key);
    if (found == object.end()) {
        // An absent key counts as success and leaves the field at its default, so a save lacking
        // it still loads.
        return true;
    }
    const std::optional<int> number = engine::JsonInt32(*found);
    if (!number) {
        problem = fmt::format("'{}' is not a 32-bit whole number", key);
        return false;
    }
    field = *number;
    return true;
}

bool ReadIntList(const json& object, const char* key, std::vector<int>& field,
                 std::string& problem) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return true;
    }
    if (!found->is_array()) {
        problem = fmt::format("'{}' is not a list of whole numbers", key);
        return false;
    }
    // Collected apart from `field`, so a bad item halfway, as in [0, 3, "x"], leaves the default
    // list untouched. An empty array is accepted and replaces {0} with an empty list.
    std::vector<int> numbers;
    numbers.reserve(found->size());
    for (const json& item : *found) {
        const std::optional<int> number = engine::JsonInt32(item);
        if (!number) {
            problem = fmt::format("'{}' is not a list of 32-bit whole numbers", key);
            return false;
        }
        numbers.push_back(*number);
    }
    field = std::move(numbers);
    return true;
}
}  // namespace

std::string Save::ToJson() const {
    // The ordered type keeps the keys as inserted; plain json would sort them by name.
    nlohmann::ordered_json object;
    object["lastCompletedLevel"] = lastCompletedLevel;
    object["player_selectedSkin"] = player_selectedSkin;
    object["player_unlockedSkins"] = player_unlockedSkins;
    object["selectedCelebration"] = selectedCelebration;
    object["unlockedCelebrations"] = unlockedCelebrations;
    object["enemy_selectedSkin"] = enemy_selectedSkin;
    object["enemy_unlockedSkins"] = enemy_unlockedSkins;
    return object.dump();
}

std::optional<Save> Save::FromJson(std::string_view text, std::string& problem) {
    // The false turns exceptions off, so malformed text comes back as a discarded value, tested
    // next.
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        problem = "is not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    Save save;
    // The chain stops at the first key that fails, so `problem` describes that one; the partly
    // filled record is then dropped.
    const bool read =
        ReadInt(parsed, "lastCompletedLevel", save.lastCompletedLevel, problem) &&
        ReadInt(parsed, "player_selectedSkin", save.player_selectedSkin, problem) &&
        ReadIntList(parsed, "player_unlockedSkins", save.player_unlockedSkins, problem) &&
        ReadInt(parsed, "selectedCelebration", save.selectedCelebration, problem) &&
        ReadIntList(parsed, "unlockedCelebrations", save.unlockedCelebrations, problem) &&
        ReadInt(parsed, "enemy_selectedSkin", save.enemy_selectedSkin, problem) &&
        ReadIntList(parsed, "enemy_unlockedSkins", save.enemy_unlockedSkins, problem);
    if (!read) {
        return std::nullopt;
    }
    // Completions only ever grow from 0; a negative count would ask for a level that
    // cannot exist and leave the game without a menu.
    if (save.lastCompletedLevel < 0) {
        problem = "'lastCompletedLevel' is negative";
        return std::nullopt;
    }
    // Nor can one be so large that the next level's index does not fit.
    if (save.lastCompletedLevel > MostCompletedLevels) {
        // A count of 2147483646 still passes, as its next level is 2147483647; a count of
        // 2147483647 is refused.
        problem = "'lastCompletedLevel' is too large to go on from";
        return std::nullopt;
    }
    return save;
}

}  // namespace game
