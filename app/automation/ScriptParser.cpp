/*
 * Turns script text into a Script line by line, stopping at the first mistake with a message that
 * names the file and line. A line loses its comment and outer blanks, gives up an optional delay,
 * and has its command word looked up in a table whose shape decides how the arguments are read.
 * Steps keep their file order, while settings are gathered apart and mostly checked by the
 * command-line parser. The helpers that return a string report an error with it, and an empty
 * string means success.
 */
#include "app/automation/ScriptParser.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "app/cli/CommandLine.h"
#include "engine/core/DecimalText.h"
#include "game/core/GameState.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// '\r' is here so files saved with Windows line endings read the same.
constexpr std::string_view kBlanks = " \t\r\v\f";

// Returns a view into text, not a copy, so the characters must outlive the result. Text made only
// of blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The words are views into text, which ParseLine relies on to work out where a word sits in its
// line. A run of blanks is one separator, so no word is empty.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = text.find_first_not_of(kBlanks);
    while (start != std::string_view::npos) {
        std::size_t end = text.find_first_of(kBlanks, start);
        // The last word may have no blank after it; end is then npos, and substr takes all that is
        // left.
        words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        // When end is npos this search finds nothing, which ends the loop.
        start = text.find_first_not_of(kBlanks, end);
    }
    return words;
}

// The whole word must be a finite number: "5px" or "nan" are mistakes, not 5 or NaN.
bool ParseNumber(std::string_view text, double& out) {
    return engine::ParseDecimal(text, out) && std::isfinite(out);
}

// Ties an argument's name in messages to the member of ScriptCommand it fills, so one reader can
// serve all the numeric commands.
struct NumberArg {
    std::string_view name;
    double ScriptCommand::*field;
    bool nonNegative;
};

// Entries stand in the order the numbers are written on the line. kCommands keeps spans over these
// arrays, so they must have static storage.
constexpr NumberArg kPointArgs[] = {
    {"X", &ScriptCommand::x, false},
    {"Y", &ScriptCommand::y, false},
};
constexpr NumberArg kSwipeArgs[] = {
    {"X1", &ScriptCommand::x, false},     {"Y1", &ScriptCommand::y, false},
    {"X2", &ScriptCommand::toX, false},   {"Y2", &ScriptCommand::toY, false},
    {"D", &ScriptCommand::seconds, true},
};
constexpr NumberArg kWheelArgs[] = {
    {"V", &ScriptCommand::wheel, false},
};
constexpr NumberArg kWaitSecondsArg = {"S", &ScriptCommand::seconds, true};

enum class Shape {
    Numbers,  // exactly the listed numbers (none for a bare command)
    Rest,     // the rest of the line is one text argument
    Ad,
    Wait,
    Frames,
    FrameTimes,
    // One word: the value of a command-line option of the same name.
    Option,
};

// One row of the command table; numbers is used by the Numbers shape and textName by the Rest
// shape.
struct CommandInfo {
    std::string_view word;
    Kind kind;
    Shape shape;
    std::string_view usage;
    std::span<const NumberArg> numbers = {};
    // What a Rest command's text is called in messages.
    std::string_view textName = {};
};

// "ad" has a single row, and its AdEarn is only a starting value until the next word is read. For
// Option rows the word should equal KindName of the kind, since the row supplies the word read and
// KindName the option checked.
constexpr CommandInfo kCommands[] = {
    {"down", Kind::Down, Shape::Numbers, "down X Y", kPointArgs},
    {"move", Kind::Move, Shape::Numbers, "move X Y", kPointArgs},
    {"up", Kind::Up, Shape::Numbers, "up"},
    {"down2", Kind::Down2, Shape::Numbers, "down2 X Y", kPointArgs},
    {"move2", Kind::Move2, Shape::Numbers, "move2 X Y", kPointArgs},
    {"up2", Kind::Up2, Shape::Numbers, "up2"},
    {"swipe", Kind::Swipe, Shape::Numbers, "swipe X1 Y1 X2 Y2 D", kSwipeArgs},
    {"wheel", Kind::Wheel, Shape::Numbers, "wheel V", kWheelArgs},
    {"press", Kind::Press, Shape::Rest, "press NAME", {}, "NAME"},
    {"ad", Kind::AdEarn, Shape::Ad, "ad earn|close"},
    {"pause", Kind::Pause, Shape::Numbers, "pause"},
    {"resume", Kind::Resume, Shape::Numbers, "resume"},
    {"blur", Kind::Blur, Shape::Numbers, "blur"},
    {"focus", Kind::Focus, Shape::Numbers, "focus"},
    {"quit", Kind::Quit, Shape::Numbers, "quit"},
    {"wait", Kind::Wait, Shape::Wait, "wait STATE [S]"},
    {"shot", Kind::Shot, Shape::Rest, "shot FILE", {}, "FILE"},
    {"probe", Kind::Probe, Shape::Numbers, "probe"},
    {"frames", Kind::Frames, Shape::Frames, "frames N"},
    {"seed", Kind::Seed, Shape::Option, "seed N"},
    {"date", Kind::Date, Shape::Option, "date YYYY-MM-DD"},
    {"ads", Kind::Ads, Shape::Option, "ads fill|nofill|loadfail|showfail"},
    {"ad-outcome", Kind::AdOutcome, Shape::Option, "ad-outcome earn|close|manual"},
    {"mouse", Kind::Mouse, Shape::Numbers, "mouse"},
    {"frametimes", Kind::FrameTimes, Shape::FrameTimes, "frametimes S [S...]"},
};

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid, and is null for an unknown word.
const CommandInfo* FindCommand(std::string_view word) {
    for (const CommandInfo& info : kCommands) {
        if (info.word == word) {
            return &info;
        }
    }
    return nullptr;
}

std::string Missing(const CommandInfo& info, std::string_view what) {
    return fmt::format("'{}' is missing {} (usage: {})", info.word, what, info.usage);
}

std::string Extra(const CommandInfo& info, std::string_view word) {
    return fmt::format("'{}' has an extra argument '{}' (usage: {})", info.word, word, info.usage);
}

// The field is written only after the checks pass, so a rejected word leaves the command as it
// was.
std::string ReadNumber(const CommandInfo& info, const NumberArg& arg, std::string_view word,
                       ScriptCommand& command) {
    double value = 0.0;
    if (!ParseNumber(word, value)) {
        return fmt::format("'{}' needs a number for {}, got '{}'", info.word, arg.name, word);
    }
    if (arg.nonNegative && value < 0.0) {
        return fmt::format("'{}' needs {} of 0 or more seconds, got '{}'", info.word, arg.name,
                           word);
    }
    // The member pointer picks the target: for the second number of "down 10 20" it is
    // &ScriptCommand::y, so 20 goes to command.y.
    command.*arg.field = value;
    return {};
}

bool IsGameState(std::string_view word) {
    for (game::GameState state : game::AllGameStates) {
        if (game::GameStateName(state) == word) {
            return true;
        }
    }
    return false;
}

std::string GameStateNames() {
    std::string names;
    for (game::GameState state : game::AllGameStates) {
        names += names.empty() ? "" : ", ";
        names += game::GameStateName(state);
    }
    return names;
}

// Fills command from the words after the command word; rest is that part of the line as
// written, for commands whose argument may hold blanks.
std::string ReadArguments(const CommandInfo& info, std::span<const std::string_view> args,
                          std::string_view rest, ScriptCommand& command) {
    // Set for all shapes first; only the Ad case replaces it afterwards.
    command.kind = info.kind;
    switch (info.shape) {
        case Shape::Numbers:
            // A missing number is noticed before an extra one: "down 5" reports Y as missing, and
            // "down 5 6 7" reports 7 as extra. Bare commands such as "up" have no numbers, so the
            // loop is skipped and their first argument is already extra.
            for (std::size_t i = 0; i < info.numbers.size(); ++i) {
                if (i >= args.size()) {
                    return Missing(info, info.numbers[i].name);
                }
                std::string error = ReadNumber(info, info.numbers[i], args[i], command);
                if (!error.empty()) {
                    return error;
                }
            }
            if (args.size() > info.numbers.size()) {
                return Extra(info, args[info.numbers.size()]);
            }
            return {};
        case Shape::Rest:
            if (rest.empty()) {
                return Missing(info, info.textName);
            }
            // Taken from the line and not from the split words, so blanks inside a name survive:
            // "press Big  Door" keeps both spaces.
            command.text = rest;
            return {};
        case Shape::Ad:
            if (args.empty()) {
                return Missing(info, "earn or close");
            }
            if (args[0] == "earn") {
                command.kind = Kind::AdEarn;
            } else if (args[0] == "close") {
                command.kind = Kind::AdClose;
            } else {
                return fmt::format("'ad' must be followed by earn or close, got '{}'", args[0]);
            }
            if (args.size() > 1) {
                return Extra(info, args[1]);
            }
            return {};
        case Shape::Wait:
            if (args.empty()) {
                return Missing(info, "STATE");
            }
            // A misspelt state would only ever time out, long after the mistake.
            if (!IsGameState(args[0])) {
                return fmt::format("'wait' needs one of the game's states ({}), got '{}'",
                                   GameStateNames(), args[0]);
            }
            command.text = args[0];
            // The default goes in first, and a second argument overwrites it: "wait STATE" may
            // take 60 seconds, "wait STATE 5" only 5.
            command.seconds = ScriptCommand::kDefaultWaitSeconds;
            if (args.size() > 1) {
                std::string error = ReadNumber(info, kWaitSecondsArg, args[1], command);
                if (!error.empty()) {
                    return error;
                }
            }
            if (args.size() > 2) {
                return Extra(info, args[2]);
            }
            return {};
        case Shape::Frames: {
            if (args.empty()) {
                return Missing(info, "N");
            }
            const char* end = args[0].data() + args[0].size();
            // from_chars stops at the first character that does not fit, so the ptr check is what
            // rejects "12x" after 12 was read. A number too large for an int comes back in ec, and
            // 0 or a negative number fails the last test.
            auto [ptr, ec] = std::from_chars(args[0].data(), end, command.frames);
            if (ec != std::errc() || ptr != end || command.frames < 1) {
                return fmt::format("'frames' needs a whole number of at least 1 for N, got '{}'",
                                   args[0]);
            }
            if (args.size() > 1) {
                return Extra(info, args[1]);
            }
            return {};
        }
        case Shape::FrameTimes:
            if (args.empty()) {
                return Missing(info, "S");
            }
            for (std::string_view word : args) {
                double seconds = 0.0;
                if (!ParseNumber(word, seconds) || seconds <= 0.0) {
                    return fmt::format(
                        "'frametimes' needs numbers of seconds greater than 0, got '{}'", word);
                }
                // Values are appended in the order written. A bad word further on makes Parse drop
                // the whole script, so a half-filled list is not used.
                command.frameSeconds.push_back(static_cast<float>(seconds));
            }
            return {};
        case Shape::Option:
            if (args.empty()) {
                return Missing(info, "a value");
            }
            if (args.size() > 1) {
                return Extra(info, args[1]);
            }
            // The value is stored unchecked here; AddSetting has the command-line parser judge it.
            command.text = args[0];
            return {};
    }
    return {};
}

// Adds a setting line to the settings; returns what is wrong with it, as the command line
// would say it of the same option.
std::string AddSetting(const ScriptLine& line, ScriptSettings& settings) {
    const ScriptCommand& command = line.command;
    // hasDelay is tested and not the delay itself, so "+0 mouse" is refused as well.
    if (line.hasDelay) {
        return fmt::format("'{}' sets up the whole run and takes no delay",
                           ScriptCommand::KindName(command.kind));
    }
    switch (command.kind) {
        case Kind::Mouse:
            settings.mouse = true;
            return {};
        case Kind::FrameTimes:
            // Several frametimes lines add up: "frametimes 0.1 0.2" followed by "frametimes 0.3"
            // gives three lengths in that order.
            settings.frameSeconds.insert(settings.frameSeconds.end(), command.frameSeconds.begin(),
                                         command.frameSeconds.end());
            return {};
        default:
            break;
    }
    // Works on a copy that holds the earlier settings plus this one, so they are checked together
    // and settings.arguments changes only if the parse succeeds. "seed 7" adds the two arguments
    // "--seed" and "7".
    std::vector<std::string> arguments = settings.arguments;
    arguments.push_back(fmt::format("--{}", ScriptCommand::KindName(command.kind)));
    arguments.push_back(command.text);
    const CommandLine::Result parsed = CommandLine::Parse(arguments);
    if (!parsed.Ok()) {
        // "tossfall: --seed needs ..." reads here as "seed needs ...".
        std::string_view error = parsed.error;
        const std::string_view prefix = "tossfall: --";
        if (error.starts_with(prefix)) {
            error.remove_prefix(prefix.size());
        }
        return std::string(error);
    }
    settings.arguments = std::move(arguments);
    return {};
}

// Returns an error without the location; a line holding no command leaves isCommand false.
std::string ParseLine(std::string_view raw, ScriptLine& line, bool& isCommand) {
    // The comment is cut before anything else, so '#' cannot be part of an argument: "press A#B"
    // presses "A". Without a '#' find gives npos, and substr keeps the whole line.
    std::string_view content = Trim(raw.substr(0, raw.find('#')));
    isCommand = !content.empty();
    if (!isCommand) {
        return {};
    }
    line.source = content;

    std::vector<std::string_view> words = SplitWords(content);
    std::size_t first = 0;
    // The delay must touch its plus sign, as in "+1.5 up", because only the rest of this same word
    // is read as the number. content is not empty here, so words[0] exists.
    if (words[0].starts_with('+')) {
        std::string_view delay = words[0];
        if (!ParseNumber(delay.substr(1), line.delaySeconds)) {
            return fmt::format("delay needs a number of seconds after '+', got '{}'", delay);
        }
        if (line.delaySeconds < 0.0) {
            return fmt::format("delay must be 0 or more seconds, got '{}'", delay);
        }
        if (words.size() == 1) {
            return fmt::format("delay '{}' has no command after it", delay);
        }
        // Needed beside delaySeconds, since "+0" and no prefix both leave 0 there.
        line.hasDelay = true;
        first = 1;
    }

    std::string_view word = words[first];
    const CommandInfo* info = FindCommand(word);
    if (info == nullptr) {
        return fmt::format("unknown command '{}'", word);
    }
    // Both pointers lead into the same line, so their difference is an offset. In "+1.5 press Big
    // Door" the word starts at 5 and is 5 long, so the rest begins at 10 and trims to "Big Door".
    std::size_t restStart = static_cast<std::size_t>(word.data() + word.size() - content.data());
    return ReadArguments(*info, std::span(words).subspan(first + 1),
                         Trim(content.substr(restStart)), line.command);
}

}  // namespace

// An error at any line returns an empty Script with the message, never the lines read so far.
// fileName is used only in messages and as the script's name.
ScriptParser::Result ScriptParser::Parse(std::string_view text, std::string_view fileName) {
    // Some editors start UTF-8 files with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }

    std::vector<ScriptLine> lines;
    ScriptSettings settings;
    int number = 0;
    std::size_t start = 0;
    // The test is <= so that a last line without a newline, and the empty line after a final
    // newline, are both handled. Every pass moves start beyond end, so the loop finishes even for
    // empty text.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Counted before the line is parsed, and for blank and comment lines too, so the number
        // agrees with what an editor shows.
        ++number;

        ScriptLine line;
        line.number = number;
        bool isCommand = false;
        std::string error = ParseLine(text.substr(start, end - start), line, isCommand);
        if (!error.empty()) {
            return {Script(), fmt::format("{}:{}: {}", fileName, number, error)};
        }
        // Settings do not enter lines, so they may stand anywhere in the file without affecting
        // the order or timing of the steps.
        if (isCommand && ScriptCommand::IsSetting(line.command.kind)) {
            error = AddSetting(line, settings);
            if (!error.empty()) {
                return {Script(), fmt::format("{}:{}: {}", fileName, number, error)};
            }
        } else if (isCommand) {
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return {Script(std::string(fileName), std::move(lines), std::move(settings)), {}};
}

// Reads the whole file into memory, then hands it to Parse. A failure to read gives an empty
// Script and a message with the file's name but no line number.
ScriptParser::Result ScriptParser::Load(const std::filesystem::path& file) {
    std::string name = file.string();
    auto fail = [&name](int error) {
        return Result{Script(), fmt::format("{}: cannot read script: {}", name,
                                            std::generic_category().message(error))};
    };

    // Binary mode passes the bytes through unchanged; line endings are dealt with by kBlanks.
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle == nullptr) {
        return fail(errno);
    }
    std::string text;
    // Cleared so that a value left by an earlier call is not taken for the cause of a read error.
    // If the read fails without setting it, EIO is reported instead.
    errno = 0;
    char buffer[4096];
    std::size_t count = 0;
    bool tooLarge = false;
    while ((count = std::fread(buffer, 1, sizeof buffer, handle)) > 0) {
        // Checked before appending, so text never exceeds the limit and the subtraction cannot
        // wrap below zero. A file of exactly MaxScriptBytes is accepted.
        if (count > MaxScriptBytes - text.size()) {
            tooLarge = true;
            break;
        }
        text.append(buffer, count);
    }
    // A directory opens fine and only fails here.
    int readError = std::ferror(handle) ? (errno != 0 ? errno : EIO) : 0;
    // Closed only after the error state was saved, since fclose may change errno and the handle
    // cannot be queried afterwards. All the paths out of the loop pass through here.
    std::fclose(handle);
    if (tooLarge) {
        return Result{Script(), fmt::format("{}: cannot read script: larger than the {} MiB a "
                                            "script may hold",
                                            name, MaxScriptBytes / (1024 * 1024))};
    }
    if (readError != 0) {
        return fail(readError);
    }
    return Parse(text, name);
}

}  // namespace app
