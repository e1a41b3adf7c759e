/*
 * Turns the program's arguments into an Options value or one error message. Parse walks the
 * arguments from left to right, finds each name in the kOptions table, works out its value and
 * hands that to the entry's apply function, which checks it and writes the option. A few options
 * then take a second value through kSecondValues. The first error ends the parse, and the options
 * gathered so far are dropped. An empty error string means success all the way through, from the
 * small parsers up to the Result.
 */
#include "app/cli/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/DecimalText.h"

namespace app {
namespace {

// Returns an error message without the "tossfall: " prefix, or an empty string.
using Apply = std::string (*)(Options& options, std::string_view value);

// One row of the option table. With takesValue false, Parse refuses a value and calls apply with
// an empty view, which those handlers ignore. The handlers capture nothing, so they convert to
// plain function pointers and the table can be constexpr.
struct OptionInfo {
    std::string_view name;
    bool takesValue;
    Apply apply;
};

// The whole text has to be the number: "12x" stops before the end and fails, as do empty text, a
// leading plus and a value too large for Number. An unsigned Number also refuses a minus. With
// "12x", out has already been set to 12, so callers parse into a local and copy it only on
// success.
template <typename Number>
bool ParseWhole(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// An infinity or NaN counts as a failure even if the decimal parser accepts it; a comparison such
// as seconds <= 0.0 would let both through.
bool ParseReal(std::string_view text, double& out) {
    return engine::ParseDecimal(text, out) && std::isfinite(out);
}

// Matches the exact word, case included, and leaves out untouched when none fits. The names are
// gathered during the search, so the message lists the choices in table order: "--ads must be one
// of fill, nofill, loadfail, showfail, got 'x'".
template <typename Enum, std::size_t N>
std::string ParseChoice(std::string_view option, std::string_view value,
                        const std::pair<std::string_view, Enum> (&choices)[N], Enum& out) {
    std::string names;
    for (const auto& [name, choice] : choices) {
        if (name == value) {
            out = choice;
            return {};
        }
        names += names.empty() ? "" : ", ";
        names += name;
    }
    return fmt::format("{} must be one of {}, got '{}'", option, names, value);
}

// Checks the shape first, then the calendar: "2023-2-01" fails on its length, while "2023-02-30"
// has the right shape and fails only at ok(). As out is written before that last check, it must
// not be used after a false result.
bool ParseDate(std::string_view text, std::chrono::year_month_day& out) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    // from_chars alone would let a sign or a short field through.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // The results can be ignored: each field is already known to be two or four digits, which
    // always parse and fit.
    ParseWhole(text.substr(0, 4), year);
    ParseWhole(text.substr(5, 2), month);
    ParseWhole(text.substr(8, 2), day);
    out = std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                      std::chrono::day{day}};
    return out.ok();
}

// Shared by the options that repeat something every N frames, for which 0 or less makes no sense.
// out is set only for a valid count, so it otherwise keeps what it held.
std::string ParseFrameCount(std::string_view option, std::string_view value,
                            std::optional<int>& out) {
    int frames = 0;
    if (!ParseWhole(value, frames) || frames < 1) {
        return fmt::format("{} needs a whole number of frames of at least 1, got '{}'", option,
                           value);
    }
    out = frames;
    return {};
}

constexpr std::pair<std::string_view, Autoplay> kAutoplayChoices[] = {
    {"win", Autoplay::Win},
    {"lose", Autoplay::Lose},
};

constexpr std::pair<std::string_view, AdsMode> kAdsChoices[] = {
    {"fill", AdsMode::Fill},
    {"nofill", AdsMode::NoFill},
    {"loadfail", AdsMode::LoadFail},
    {"showfail", AdsMode::ShowFail},
};

constexpr std::pair<std::string_view, AdOutcome> kAdOutcomeChoices[] = {
    {"earn", AdOutcome::Earn},
    {"close", AdOutcome::Close},
    {"manual", AdOutcome::Manual},
};

constexpr std::pair<std::string_view, engine::QualityChoice> kQualityChoices[] = {
    {"low", engine::QualityChoice::Low},
    {"medium", engine::QualityChoice::Medium},
    {"high", engine::QualityChoice::High},
    {"auto", engine::QualityChoice::Auto},
};

// Each name must be unique, as the lookup takes the first match. Handlers return an empty string
// on success; an error text has to name the option itself, since Parse adds only the program's
// prefix.
constexpr OptionInfo kOptions[] = {
    {"--help", false,
     [](Options& o, std::string_view) {
         // Only sets a flag and parsing goes on, so "--help --bogus" still ends in the
         // unknown-option error.
         o.help = true;
         return std::string();
     }},
    {"--validate", false,
     [](Options& o, std::string_view) {
         o.validate = true;
         return std::string();
     }},
    {"--headless", false,
     [](Options& o, std::string_view) {
         o.headless = true;
         return std::string();
     }},
    {"--editor", false,
     [](Options& o, std::string_view) {
         o.editor = true;
         return std::string();
     }},
    {"--data-dir", true,
     [](Options& o, std::string_view v) {
         o.dataDir = v;
         return std::string();
     }},
    {"--content", true,
     [](Options& o, std::string_view v) {
         o.contentDir = v;
         return std::string();
     }},
    {"--scene", true,
     [](Options& o, std::string_view v) {
         o.scene = std::string(v);
         return std::string();
     }},
    {"--script", true,
     [](Options& o, std::string_view v) {
         o.scriptFile = v;
         return std::string();
     }},
    {"--trace", true,
     [](Options& o, std::string_view v) {
         o.traceFile = std::string(v);
         return std::string();
     }},
    {"--max-seconds", true,
     [](Options& o, std::string_view v) {
         double seconds = 0.0;
         if (!ParseReal(v, seconds) || seconds <= 0.0) {
             return fmt::format("--max-seconds needs a number greater than 0, got '{}'", v);
         }
         o.maxSeconds = seconds;
         return std::string();
     }},
    {"--autoplay", true,
     [](Options& o, std::string_view v) {
         return ParseChoice("--autoplay", v, kAutoplayChoices, o.autoplay);
     }},
    {"--stop-after-levels", true,
     [](Options& o, std::string_view v) {
         int levels = 0;
         if (!ParseWhole(v, levels) || levels < 1) {
             return fmt::format("--stop-after-levels needs a whole number of at least 1, got '{}'",
                                v);
         }
         o.stopAfterLevels = levels;
         return std::string();
     }},
    {"--ads", true,
     [](Options& o, std::string_view v) { return ParseChoice("--ads", v, kAdsChoices, o.ads); }},
    {"--ad-outcome", true,
     [](Options& o, std::string_view v) {
         // The default depends on whether there is a window, so the option is set only when a
         // valid word was given; the starting value of this local never reaches the options.
         AdOutcome outcome = AdOutcome::Manual;
         std::string error = ParseChoice("--ad-outcome", v, kAdOutcomeChoices, outcome);
         if (error.empty()) {
             o.adOutcome = outcome;
         }
         return error;
     }},
    {"--date", true,
     [](Options& o, std::string_view v) {
         std::chrono::year_month_day date;
         if (!ParseDate(v, date)) {
             return fmt::format("--date needs a real date as YYYY-MM-DD, got '{}'", v);
         }
         o.date = date;
         return std::string();
     }},
    {"--seed", true,
     [](Options& o, std::string_view v) {
         // The full unsigned 64-bit range is allowed, 0 included; "-1" and 18446744073709551616,
         // one past the largest, are refused.
         std::uint64_t seed = 0;
         if (!ParseWhole(v, seed)) {
             return fmt::format("--seed needs a whole number from 0 to {}, got '{}'",
                                std::numeric_limits<std::uint64_t>::max(), v);
         }
         o.seed = seed;
         return std::string();
     }},
    {"--map", true,
     [](Options& o, std::string_view v) {
         // Creates the request with the level and an empty file; the second value fills in the
         // file.
         o.map = Options::MapRequest{std::string(v), {}};
         return std::string();
     }},
    {"--overlay", false,
     [](Options& o, std::string_view) {
         o.overlay = true;
         return std::string();
     }},
    {"--trace-positions", true,
     [](Options& o, std::string_view v) {
         return ParseFrameCount("--trace-positions", v, o.tracePositions);
     }},
    {"--trace-stats", true,
     [](Options& o, std::string_view v) {
         return ParseFrameCount("--trace-stats", v, o.traceStats);
     }},
    {"--record", true,
     [](Options& o, std::string_view v) {
         o.recordFile = v;
         return std::string();
     }},
    {"--watch", false,
     [](Options& o, std::string_view) {
         o.watch = true;
         return std::string();
     }},
    {"--quality", true,
     [](Options& o, std::string_view v) {
         engine::QualityChoice choice = engine::QualityChoice::Auto;
         std::string error = ParseChoice("--quality", v, kQualityChoices, choice);
         if (error.empty()) {
             o.quality = choice;
         }
         return error;
     }},
};

// Options that take a second value after their first: `--map LEVEL FILE`.
constexpr std::pair<std::string_view, Apply> kSecondValues[] = {
    {"--map",
     [](Options& o, std::string_view v) {
         // Relies on the first --map handler having created the request, which holds because Parse
         // runs the second handler only after the first succeeded.
         o.map->file = v;
         return std::string();
     }},
};

// Null means that the option takes no second value, which is the usual case.
Apply FindSecondValue(std::string_view name) {
    for (const auto& [option, apply] : kSecondValues) {
        if (option == name) {
            return apply;
        }
    }
    return nullptr;
}

// Names must match in full, so a shortened "--head" is unknown. The pointer leads into the
// constant table and stays valid.
const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& info : kOptions) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

// Returns fresh default options rather than the half-filled ones, so a caller cannot act on part
// of a faulty command line.
CommandLine::Result Fail(std::string message) {
    return {Options{}, "tossfall: " + message};
}

}  // namespace

// Starts at 1 because argv[0] is conventionally the program's name.
CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Options options;
    // A repeated option is more likely a mistake in a test script than a deliberate override.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Values are consumed together with their option, so a word met here belongs to none. An
        // empty argument ends up here too.
        if (!arg.starts_with("-")) {
            return Fail(fmt::format("unexpected argument '{}'", arg));
        }
        // Only the first equals sign splits: "--script=a=b" gives the name "--script" and the
        // value "a=b". Without one, equals is npos and substr returns the whole argument as the
        // name. A single-dash argument is not split, so "-x=1" is looked up, and reported, whole.
        std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        std::string_view name = arg.substr(0, equals);
        const OptionInfo* info = FindOption(name);
        if (info == nullptr) {
            return Fail(fmt::format("unknown option '{}'", name));
        }
        if (!seen.insert(info->name).second) {
            return Fail(fmt::format("{} given more than once", info->name));
        }

        std::string_view value;
        if (!info->takesValue) {
            // Even an empty value is refused here: "--watch=" is an error, not the plain flag.
            if (equals != std::string_view::npos) {
                return Fail(fmt::format("{} takes no value", info->name));
            }
        } else if (equals != std::string_view::npos) {
            // The text after the equals sign is taken as it stands, whatever it starts with. The
            // next branch refuses only a double dash, so "--trace -" still passes "-" for standard
            // output.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
            // A following option is far more likely a forgotten value than a value itself;
            // `--name=--odd` still passes one.
            value = args[++i];
        }
        // Catches every way to leave out the value: "--seed" as the last argument, "--seed"
        // followed by another option, "--seed=" and a separate empty argument.
        if (info->takesValue && value.empty()) {
            return Fail(fmt::format("{} needs a value", info->name));
        }

        std::string error = info->apply(options, value);
        if (!error.empty()) {
            return Fail(std::move(error));
        }
        // The second value is always an argument of its own, also after the equals form:
        // "--map=LEVEL FILE". Advancing i here keeps the loop from taking it for a stray argument.
        if (Apply second = FindSecondValue(info->name)) {
            if (i + 1 >= args.size() || std::string_view(args[i + 1]).starts_with("--")) {
                return Fail(fmt::format("{} needs a second value", info->name));
            }
            error = second(options, args[++i]);
            if (!error.empty()) {
                return Fail(std::move(error));
            }
        }
        // Recorded only after every value was accepted, and under the table's name, so "--seed=5"
        // is stored as "--seed".
        options.given.emplace(info->name);
    }
    return {std::move(options), {}};
}

// The raw string is printed exactly as laid out here. Nothing ties it to kOptions or the choice
// tables, so a new option, a new choice or a changed default has to be written in both places.
std::string CommandLine::Usage() {
    return R"(Usage: tossfall [options]

Plays Tossfall in a window, or headless for tests, replays and tools.
Options that take a value accept --option VALUE or --option=VALUE.

  --validate              check every content file and exit
  --headless              no window and no audio; every frame is exactly 1/60 s
  --data-dir DIR          persistent data directory (created if missing)
  --content DIR           content root (default: the content beside the executable)
  --scene NAME            start with only scene NAME loaded, without the boot scene
  --script FILE           run an automation script; quit when it ends
  --trace FILE            write the trace to FILE ('-' for standard output)
  --max-seconds S         quit after S seconds of unscaled time
  --autoplay win|lose     let the built-in player complete levels, or lose them
  --stop-after-levels N   quit once N levels have ended
  --ads MODE              advert service: fill (default), nofill, loadfail, showfail
  --ad-outcome OUTCOME    how a shown advert ends: earn, close or manual
                          (default: manual in a window, earn headless)
  --editor                run as inside the authoring tool
  --date YYYY-MM-DD       the calendar's idea of today
  --seed N                seed of every random draw (headless: a fixed one
                          unless given; in a window: random unless given)
  --map LEVEL FILE.png    draw a top-down map of scene LEVEL into FILE.png and
                          exit; with --trace T, also the player's path, throws
                          and catches that trace T holds
  --overlay               show the debug overlay (F3 in a window toggles it)
  --trace-positions N     add the player's position to the trace every N frames,
                          and a line for every throw
  --trace-stats N         add the debug overlay's numbers to the trace every
                          N frames
  --record FILE           write what the player does, and what a replay needs,
                          as a script that --script FILE replays
  --watch                 reload scene, template, material and animator files
                          when they change; a content error pauses the run
  --quality LEVEL         rendering quality: low, medium, high or auto (default:
                          the last one chosen, else auto, which follows the frame
                          time); remembered for the next runs
  --help                  show this text and exit

Exit status: 0 on a normal end (also on SIGTERM, SIGINT or SIGHUP, which quit
as the game's own quit does, saving progress); 2 for bad arguments, unreadable
content, a trace that cannot be written or no display to open a window on;
3 when a script wait timed out or a script line could not be carried out.
)";
}

}  // namespace app
