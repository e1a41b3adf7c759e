#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/automation/Script.h"

namespace app {

// Reads automation scripts. Parsing stops at the first bad line: a script is checked whole
// before it runs, so a typo on line 40 never leaves a half-played run behind it.
class ScriptParser {
public:
    struct Result {
        Script script;
        // Empty on success; otherwise one line, "FILE:LINE: what is wrong".
        std::string error;

        bool Ok() const { return error.empty(); }
    };

    // Hours of recorded play fit many times over; anything larger is not a script (a
    // device such as /dev/zero would otherwise be read until memory runs out).
    static constexpr std::size_t MaxScriptBytes = 8 * 1024 * 1024;

    // fileName only names the script in messages.
    static Result Parse(std::string_view text, std::string_view fileName);
    // An unreadable file gives "FILE: cannot read script: reason"; one larger than
    // MaxScriptBytes is refused unread beyond that.
    static Result Load(const std::filesystem::path& file);
};

}  // namespace app
