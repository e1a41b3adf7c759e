#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// What automation reads of the running game: the state that `wait` waits for, and the
// fields of the `probe` and `end` trace lines. Until the game's rules exist, nothing is
// known and every field reads as null.
class GameObserver {
public:
    virtual ~GameObserver() = default;

    virtual std::optional<std::string> StateName() const { return std::nullopt; }
    virtual nlohmann::ordered_json Probe() const {
        return {{"state", nullptr},  {"level", nullptr},   {"coins", nullptr},
                {"player", nullptr}, {"enemies", nullptr}, {"boss", nullptr}};
    }
    virtual nlohmann::ordered_json EndFields() const {
        return {{"state", nullptr}, {"coins", nullptr}, {"level", nullptr}};
    }
};

}  // namespace app
