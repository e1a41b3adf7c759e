/*
 * Parses the bytes as a script under a fixed file name and checks whichever outcome results: each
 * line of a parsed script, or the message of a refused one.
 */
#include "fuzz/inputs/ScriptInput.h"

#include "app/automation/ScriptParser.h"
#include "fuzz/inputs/Require.h"

namespace fuzz {

void ScriptInput::Feed(std::string_view bytes) {
    constexpr std::string_view FileName = "fuzzed.txt";
    const app::ScriptParser::Result parsed = app::ScriptParser::Parse(bytes, FileName);
    if (parsed.Ok()) {
        for (const app::ScriptLine& line : parsed.script.Lines()) {
            Require(line.number >= 1, "every command line has a line number");
            Require(!line.source.empty(), "every command line keeps its text");
        }
        return;
    }
    // A string_view cannot be joined to a literal with +, hence the std::string.
    Require(parsed.error.starts_with(std::string(FileName) + ":"),
            "a script message starts with the file name");
    Require(parsed.error.find('\n') == std::string::npos, "a script message is one line");
}

}  // namespace fuzz
