#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Platform;
}

namespace app {

// --map LEVEL FILE [--trace T]: loads the level on its own, as a designer opens it, with
// its colliders built and its navigation mesh baked, and paints its map (LevelMapPainter)
// into a PNG file, with the marks of trace T when given. Says on standard output how the
// picture lies over the level, so that a reader can find a point of the level on it.
class LevelMapCommand {
public:
    struct Result {
        // Empty on success.
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    static Result Run(engine::Platform& platform, const std::string& level,
                      const std::filesystem::path& file, const std::optional<std::string>& trace);
};

}  // namespace app
