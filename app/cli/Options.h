#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/render/RenderQuality.h"

namespace app {

enum class Autoplay { None, Win, Lose };

// Behaviour of the local advertising service.
enum class AdsMode { Fill, NoFill, LoadFail, ShowFail };

// How a shown advert ends when nothing else decides.
enum class AdOutcome { Earn, Close, Manual };

// Everything the command line can ask for. Absent optionals mean "not given": the host
// applies its own defaults, so it can tell an explicit value from the default.
struct Options {
    bool help = false;
    bool validate = false;
    bool headless = false;
    bool editor = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> scriptFile;
    // "-" means standard output.
    std::optional<std::string> traceFile;
    // Always > 0 when present.
    std::optional<double> maxSeconds;
    Autoplay autoplay = Autoplay::None;
    // Always >= 1 when present.
    std::optional<int> stopAfterLevels;
    AdsMode ads = AdsMode::Fill;
    std::optional<AdOutcome> adOutcome;
    // Always a real calendar date when present.
    std::optional<std::chrono::year_month_day> date;
    std::optional<std::uint64_t> seed;
    // --map LEVEL FILE: draw the level into the PNG file and exit; --trace is then read.
    struct MapRequest {
        std::string level;
        std::filesystem::path file;
    };
    std::optional<MapRequest> map;
    bool overlay = false;
    // Frames between `pos` / `stats` trace lines; always >= 1 when present.
    std::optional<int> tracePositions;
    std::optional<int> traceStats;
    std::optional<std::filesystem::path> recordFile;
    bool watch = false;
    // The options given, by name ("--seed"): a script's settings yield to them.
    std::set<std::string, std::less<>> given;
    // Given on the command line; otherwise the remembered preference, else Auto.
    std::optional<engine::QualityChoice> quality;

    // A person in a window decides for themselves; headless nobody would, so adverts finish.
    AdOutcome EffectiveAdOutcome() const {
        return adOutcome.value_or(headless ? AdOutcome::Earn : AdOutcome::Manual);
    }

    // Headless runs are for tests and replays: the same command must give the same trace.
    // A window draws at random unless told otherwise.
    static constexpr std::uint64_t HeadlessSeed = 1;
    std::optional<std::uint64_t> EffectiveSeed() const {
        if (seed || !headless) {
            return seed;
        }
        return HeadlessSeed;
    }

    bool TraceToStandardOutput() const { return traceFile && *traceFile == "-"; }
};

}  // namespace app
