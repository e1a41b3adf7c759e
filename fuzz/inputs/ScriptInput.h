#pragma once

#include <string_view>

namespace fuzz {

// Bytes as an automation script. A script either parses or gives one located message.
class ScriptInput {
public:
    static void Feed(std::string_view bytes);
};

}  // namespace fuzz
