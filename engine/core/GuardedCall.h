#pragma once

#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/LocatedError.h"
#include "engine/core/Log.h"

namespace engine {

// Runs one hook, routine step or service call of the frame. A failure in it must not
// take the game down: it is logged in one line and the frame goes on. Located errors
// (content that cannot be built) are the exception: they stop the run with their message.
template <class Call>
void GuardedCall(Log& log, std::string_view what, std::string_view objectName, Call&& call) {
    try {
        call();
    } catch (const LocatedError&) {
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
