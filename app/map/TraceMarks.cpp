/*
 * Turns a trace into the paths, throws and catches of one level. Read hands the lines in file
 * order to a MarkReader, a small state machine that passes over all but scene lines while the
 * level is not loaded. Position lines extend the current path and set the last known place, and a
 * catch is put there because its own line is not asked for a position. The order of the lines
 * therefore matters.
 */
#include "app/map/TraceMarks.h"

#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace app {

namespace {
// A point of a trace line, [x, y, z], on the ground plane; none when it is not one.
std::optional<glm::vec2> FlatPoint(const nlohmann::json& field) {
    // The size is tested before the elements are read. The height in the middle is dropped
    // unchecked.
    if (!field.is_array() || field.size() != 3 || !field[0].is_number() || !field[2].is_number()) {
        return std::nullopt;
    }
    return glm::vec2(field[0].get<float>(), field[2].get<float>());
}

// A missing field or one of another type comes back as an empty string, so the comparisons in the
// callers fail instead of throwing.
std::string Text(const nlohmann::json& line, const char* field) {
    const auto it = line.find(field);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Follows the run through the trace, line by line.
class MarkReader {
public:
    explicit MarkReader(std::string level) : _level(std::move(level)) {}

    void Take(const nlohmann::json& line) {
        const std::string event = Text(line, "ev");
        // Scene lines come before the _inLevel test because they are what switches it.
        if (event == "scene") {
            TakeScene(line);
        } else if (!_inLevel) {
            return;
        } else if (event == "pos") {
            TakePosition(line);
        } else if (event == "throw") {
            TakeThrow(line);
        } else if (event == "state") {
            TakeState(line);
        } else if (event == "analytics" && Text(line, "status") == "fail" && !_offerOpen) {
            // Caught without an offer, or killed outright by the boss.
            CaughtHere();
        }
    }

    TraceMarks Marks() && { return std::move(_marks); }

private:
    void TakeScene(const nlohmann::json& line) {
        const std::string action = Text(line, "action");
        const std::string name = Text(line, "name");
        if (action == "loaded" && name == _level) {
            _inLevel = true;
            _marks.paths.emplace_back();
            // Forgetting the old position keeps a catch that comes before the first new one from
            // landing where the last stretch ended.
            _lastPosition.reset();
        } else if (action == "unload" && name == _level) {
            _inLevel = false;
        }
    }

    void TakePosition(const nlohmann::json& line) {
        // A line without a usable position reads as null, gives no point and changes nothing.
        if (std::optional<glm::vec2> at = FlatPoint(line.value("pos", nlohmann::json()))) {
            if (_marks.paths.empty()) {
                _marks.paths.emplace_back();
            }
            _marks.paths.back().push_back(*at);
            _lastPosition = *at;
        }
    }

    void TakeThrow(const nlohmann::json& line) {
        const std::optional<glm::vec2> from = FlatPoint(line.value("pos", nlohmann::json()));
        const std::optional<glm::vec2> way = FlatPoint(line.value("dir", nlohmann::json()));
        if (!from || !way) {
            return;
        }
        const float length = glm::length(*way);
        // The length is taken after the height is dropped: a direction [3, -1, 4] flattens to (3,
        // 4), length 5, and is kept as (0.6, 0.8).
        _marks.throws.push_back({*from, length > 0.0f ? *way / length : glm::vec2(0.0f)});
    }

    void TakeState(const nlohmann::json& line) {
        const std::string current = Text(line, "cur");
        const std::string previous = Text(line, "prev");
        // Only the change into PREEND counts, so a repeated state line does not add a second
        // catch.
        if (current == "PREEND" && previous != "PREEND") {
            CaughtHere();
            _offerOpen = true;
        } else if (current == "RUNGAME") {
            // Going from the offer straight back to the run marks the latest catch as survived.
            if (previous == "PREEND" && !_marks.catches.empty()) {
                _marks.catches.back().survived = true;
            }
            // Any return to the run closes the offer, so a later failure counts as a catch of its
            // own.
            _offerOpen = false;
        }
    }

    void CaughtHere() {
        if (_lastPosition) {
            _marks.catches.push_back({*_lastPosition, false});
        }
    }

    std::string _level;
    TraceMarks _marks;
    bool _inLevel = false;
    // A revive offer is up: the failure that may follow belongs to the same catch.
    bool _offerOpen = false;
    std::optional<glm::vec2> _lastPosition;
};
}  // namespace

TraceMarks::Result TraceMarks::Read(const std::filesystem::path& trace, const std::string& level) {
    std::ifstream file(trace);
    if (!file) {
        return {{}, fmt::format("{}: the trace cannot be read", trace.string())};
    }
    MarkReader reader(level);
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
        // Blank lines are counted too, so the number in the error matches the file.
        ++number;
        if (text.empty()) {
            continue;
        }
        // With exceptions off, broken JSON yields a discarded value, which is not an object
        // either, so one test catches both cases.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) {
            return {{},
                    fmt::format("{}: line {}: not a trace line (one JSON object a line)",
                                trace.string(), number)};
        }
        reader.Take(line);
    }
    return {std::move(reader).Marks(), {}};
}

}  // namespace app
