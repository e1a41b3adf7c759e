#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the game keeps what it saves between runs. Choose and Resolve throw
// std::runtime_error with a message naming the path (or the missing variables) when no
// usable directory can be found or created: the game cannot go on without one.
class DataDirectory {
public:
    // Returns the variable's value, or nullopt when it is not set.
    using EnvironmentGetter = std::function<std::optional<std::string>(std::string_view name)>;

    // The directory to use, without touching the disk: `dataDirOption` (--data-dir) when
    // given, else $XDG_DATA_HOME/tossfall when set and non-empty, else
    // $HOME/.local/share/tossfall.
    static std::filesystem::path Choose(const std::optional<std::filesystem::path>& dataDirOption,
                                        const EnvironmentGetter& environment);

    // Choose, then create the directory and its parents when missing.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& dataDirOption,
                                         const EnvironmentGetter& environment);
    // The same, reading the process environment.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& dataDirOption);

    static std::optional<std::string> ReadEnvironment(std::string_view name);
};

}  // namespace engine
