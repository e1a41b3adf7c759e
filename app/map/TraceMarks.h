#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

// What a trace says happened in one level, for its map: the player's path (the `pos`
// lines of --trace-positions, one stretch per time the level was loaded), the throws,
// and where he was caught: on the ground plane (x, z).
struct TraceMarks {
    struct Throw {
        glm::vec2 from{0.0f};
        // Unit length on the ground; zero for a throw straight down.
        glm::vec2 direction{0.0f};
    };
    struct Catch {
        glm::vec2 at{0.0f};
        // A revive was granted and the run went on.
        bool survived = false;
    };

    std::vector<std::vector<glm::vec2>> paths;
    std::vector<Throw> throws;
    std::vector<Catch> catches;

    struct Result;
    // The marks of scene `level`. Every line must be a JSON object; the first that is not
    // is named in the error, and nothing is drawn.
    static Result Read(const std::filesystem::path& trace, const std::string& level);
};

struct TraceMarks::Result {
    TraceMarks marks;
    // Empty when the trace was read.
    std::string error;
    bool Ok() const { return error.empty(); }
};

}  // namespace app
