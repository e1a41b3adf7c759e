#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/automation/ScriptLine.h"
#include "app/automation/ScriptSettings.h"

namespace app {

// A parsed automation script: its command lines in file order, without comments or blanks.
class Script {
public:
    Script() = default;
    Script(std::string fileName, std::vector<ScriptLine> lines, ScriptSettings settings = {});

    // As given to the parser; used to name the file in messages.
    const std::string& FileName() const { return _fileName; }
    const std::vector<ScriptLine>& Lines() const { return _lines; }
    bool Empty() const { return _lines.empty(); }
    const ScriptSettings& Settings() const { return _settings; }
    // The first line that acts as a player does (a finger, the wheel, a button, an advert,
    // the app's life cycle), or null when the script only paces and watches the run.
    const ScriptLine* FirstPlayingLine() const;

    // "FILE:LINE: message", the form every script message takes.
    std::string Locate(const ScriptLine& line, std::string_view message) const;

private:
    std::string _fileName;
    std::vector<ScriptLine> _lines;
    ScriptSettings _settings;
};

}  // namespace app
