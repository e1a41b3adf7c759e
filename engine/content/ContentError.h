#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A content file that cannot be used. The message is one line naming the file, the
// object and the field, ready to show as it stands.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
