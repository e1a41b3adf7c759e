/*
 * Holds a parsed script, finds its first playing line and puts a line's position in front of a
 * message.
 */
#include "app/automation/Script.h"

#include <fmt/format.h>

namespace app {

Script::Script(std::string fileName, std::vector<ScriptLine> lines, ScriptSettings settings)
    : _fileName(std::move(fileName)), _lines(std::move(lines)), _settings(std::move(settings)) {}

// The pointer leads into _lines, so it is valid only while this script lives unchanged. A kind not
// listed below counts as playing.
const ScriptLine* Script::FirstPlayingLine() const {
    for (const ScriptLine& line : _lines) {
        switch (line.command.kind) {
            case ScriptCommand::Kind::Frames:
            case ScriptCommand::Kind::Wait:
            case ScriptCommand::Kind::Probe:
            case ScriptCommand::Kind::Shot:
                break;
            default:
                return &line;
        }
    }
    return nullptr;
}

std::string Script::Locate(const ScriptLine& line, std::string_view message) const {
    return fmt::format("{}:{}: {}", _fileName, line.number, message);
}

}  // namespace app
