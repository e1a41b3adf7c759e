#include "app/automation/Script.h"

#include <fmt/format.h>

namespace app {

Script::Script(std::string fileName, std::vector<ScriptLine> lines, ScriptSettings settings)
    : _fileName(std::move(fileName)), _lines(std::move(lines)), _settings(std::move(settings)) {}

std::string Script::Locate(const ScriptLine& line, std::string_view message) const {
    return fmt::format("{}:{}: {}", _fileName, line.number, message);
}

}  // namespace app
