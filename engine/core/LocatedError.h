#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in something the run was given (a file, a field) rather than in the code: the
// message is one line that says where, ready to show as it stands. The frame loop does
// not swallow these; they stop the run with their message.
class LocatedError : public std::runtime_error {
public:
    explicit LocatedError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
