#pragma once

#include <string>

#include "engine/core/LocatedError.h"

namespace engine {

// A content file that cannot be used. The message is one line naming the file, the
// object and the field, ready to show as it stands.
class ContentError : public LocatedError {
public:
    explicit ContentError(const std::string& message) : LocatedError(message) {}
};

}  // namespace engine
