#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The persisted record of progress and cosmetic choices, kept in data.save. A new record
// has item 0 of each kind unlocked and selected, and no level completed.
struct Save {
    // Completions so far; the next level to play is this + 1.
    int lastCompletedLevel = 0;
    int player_selectedSkin = 0;
    // In unlock order, duplicates kept.
    std::vector<int> player_unlockedSkins{0};
    int selectedCelebration = 0;
    std::vector<int> unlockedCelebrations{0};
    int enemy_selectedSkin = 0;
    std::vector<int> enemy_unlockedSkins{0};

    // One compact JSON object, keys in the order above.
    std::string ToJson() const;

    // A record from data.save's text. Missing keys keep the defaults of a new record and
    // unknown keys are ignored; anything else that is not a save (bad JSON, a value of the
    // wrong type) gives nullopt and a short description in `problem`.
    static std::optional<Save> FromJson(std::string_view text, std::string& problem);

    bool operator==(const Save&) const = default;
};

}  // namespace game
