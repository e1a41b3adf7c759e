#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The persisted record of progress and cosmetic choices, kept in data.save. A new record
// has item 0 of each kind unlocked and selected, and no level completed.
struct Save {
    // The most completions a save can count: the next level, one more, must still be an
    // int32. A count past it can never be advanced, and a file holding one is no save.
    static constexpr int MostCompletedLevels = std::numeric_limits<int>::max() - 1;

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
    // wrong type, a count of completions below 0 or above MostCompletedLevels) gives
    // nullopt and a short description in `problem`.
    static std::optional<Save> FromJson(std::string_view text, std::string& problem);

    bool operator==(const Save&) const = default;
};

}  // namespace game
