#pragma once

#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"

namespace engine {

// Runs one hook, routine step or service call of the frame. A failure in it must not
// take the game down: it is logged in one line and the frame goes on. Content errors
// are the exception: a level that cannot be built stops the run with its message.
template <class Call>
void GuardedCall(Log& log, std::string_view what, std::string_view objectName, Call&& call) {
    try {
        call();
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& error) {
        if (objectName.empty()) {
            log.Error(fmt::format("{} failed: {}", what, error.what()));
        } else {
            log.Error(fmt::format("{} of '{}' failed: {}", what, objectName, error.what()));
        }
    }
}

}  // namespace engine
