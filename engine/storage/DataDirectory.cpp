/*
 * Picks the directory for saved data and makes sure that it is there. Choose only decides on a
 * path; Resolve calls it and then works on the disk. The environment is read through a getter, for
 * which the shorter Resolve passes ReadEnvironment. Failures end in an exception, so a path
 * returned by Resolve has passed the directory check.
 */
#include "engine/storage/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace {
constexpr std::string_view GameFolder = "tossfall";

// An empty variable counts as unset: with XDG_DATA_HOME empty and HOME at /home/user, Choose goes
// on to /home/user/.local/share/tossfall.
std::optional<std::string> NonEmpty(const DataDirectory::EnvironmentGetter& environment,
                                    std::string_view name) {
    std::optional<std::string> value = environment(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

std::filesystem::path DataDirectory::Choose(
    const std::optional<std::filesystem::path>& dataDirOption,
    const EnvironmentGetter& environment) {
    if (dataDirOption) {
        // An explicit but empty --data-dir is a mistake, not a request for the default.
        if (dataDirOption->empty()) {
            throw std::runtime_error("The data directory given with --data-dir is empty");
        }
        return *dataDirOption;
    }
    if (std::optional<std::string> xdgDataHome = NonEmpty(environment, "XDG_DATA_HOME")) {
        return std::filesystem::path(*xdgDataHome) / GameFolder;
    }
    if (std::optional<std::string> home = NonEmpty(environment, "HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / GameFolder;
    }
    throw std::runtime_error(
        "No data directory: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)");
}

std::filesystem::path DataDirectory::Resolve(
    const std::optional<std::filesystem::path>& dataDirOption,
    const EnvironmentGetter& environment) {
    std::filesystem::path directory = Choose(dataDirOption, environment);
    std::error_code error;
    // With an error code passed in, a failed creation does not throw here but reaches the message
    // below, which names the path.
    std::filesystem::create_directories(directory, error);
    // An existing file of that name is no directory, whatever create_directories says.
    std::error_code statusError;
    if (!error && !std::filesystem::is_directory(directory, statusError)) {
        // If the check itself failed, its own error says more than a plain not_a_directory.
        error = statusError ? statusError : std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw std::runtime_error(fmt::format("The data directory {} cannot be created: {}",
                                             directory.string(), error.message()));
    }
    return directory;
}

std::filesystem::path DataDirectory::Resolve(
    const std::optional<std::filesystem::path>& dataDirOption) {
    return Resolve(dataDirOption, &DataDirectory::ReadEnvironment);
}

std::optional<std::string> DataDirectory::ReadEnvironment(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise, hence the temporary
    // copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace engine
