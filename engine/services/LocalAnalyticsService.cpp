/*
 * Appends progression events to a local file, one JSON object per line. Lines gather in a pending
 * buffer that only a successful append empties, so events keep their order across failed writes.
 * EndFrame retries once the store has completed another write.
 */
#include "engine/services/LocalAnalyticsService.h"

#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Storage.h"

namespace engine {

void LocalAnalyticsService::OnInitialize() {
    Runtime& runtime = GetRuntime();
    _canWrite = true;
    FileStore& files = Files(runtime);
    if (!files.Exists(FileName)) {
        return;
    }
    // Read only as a test; the lines themselves are not used.
    if (files.ReadLines(FileName)) {
        return;
    }
    // Never overwrite what cannot be read: it may still be recovered by hand.
    const std::string path = files.PathOf(FileName).string();
    if (const std::optional<std::filesystem::path> aside = files.KeepAside(FileName)) {
        runtime.GetLog().Warning(
            fmt::format("Analytics file {} cannot be read: moved aside to {}, starting a new one",
                        path, aside->string()));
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
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8,
    // on which dump would otherwise throw.
    _pending += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _pending += '\n';
    WritePending();
}

void LocalAnalyticsService::EndFrame(Runtime& runtime) {
    if (!_pending.empty() && Files(runtime).SuccessfulWriteCount() != _writesAtFailure) {
        WritePending();
    }
}

void LocalAnalyticsService::WritePending() {
    FileStore& files = Files(GetRuntime());
    if (files.AppendLines(FileName, _pending)) {
        _pending.clear();
    } else {
        // EndFrame waits for this count to change, so a failing disk is not tried every frame; a
        // new event still tries at once.
        _writesAtFailure = files.SuccessfulWriteCount();
    }
}

}  // namespace engine
