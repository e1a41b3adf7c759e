#include "engine/services/LocalAnalyticsService.h"

#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/storage/FileStore.h"

namespace engine {

void LocalAnalyticsService::OnInitialize() {
    Runtime& runtime = GetRuntime();
    if (!runtime.HasStorage()) {
        runtime.GetLog().Warning(
            "Analytics: no data directory is open; events go to the trace only");
        return;
    }
    _canWrite = true;
    FileStore& files = runtime.Files();
    if (!files.Exists(FileName)) {
        return;
    }
    if (std::optional<std::string> text = files.ReadText(FileName)) {
        _lines = std::move(*text);
        if (!_lines.empty() && _lines.back() != '\n') {
            _lines += '\n';
        }
        return;
    }
    // Never overwrite what cannot be read: it may still be recovered by hand.
    const std::string path = files.PathOf(FileName).string();
    if (files.KeepAside(FileName)) {
        runtime.GetLog().Warning(fmt::format(
            "Analytics file {} cannot be read: moved aside to {}.corrupt, starting a new one", path,
            path));
    } else {
        runtime.GetLog().Error(fmt::format(
            "Analytics file {} cannot be read or moved aside: events go to the trace only", path));
        _canWrite = false;
    }
}

void LocalAnalyticsService::Deliver(ProgressionStatus status, std::string_view progression) {
    if (!_canWrite) {
        return;
    }
    const nlohmann::ordered_json line = {{"status", ProgressionStatusName(status)},
                                         {"progression", progression}};
    _lines += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _lines += '\n';
    GetRuntime().Files().WriteText(FileName, _lines);
}

}  // namespace engine
