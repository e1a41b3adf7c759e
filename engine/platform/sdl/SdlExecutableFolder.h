#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the running executable lies, as SDL finds it.
class SdlExecutableFolder {
public:
    // None where SDL cannot tell.
    static std::optional<std::filesystem::path> Find();
};

}  // namespace engine
