/*
 * Gives a test its own uniquely named directory under the system's temporary path and deletes it
 * on destruction. The constructor creates the directory and stores its path, which the file
 * helpers then join with the names they are given. Failures to create, write or read throw, so
 * that a broken setup is not taken for a test result, while the destructor works with error codes
 * and ignores failures.
 */
#include "tests/support/TempDirectory.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace testsupport {

TempDirectory::TempDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tossfall-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and
    // afterwards `pattern` holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a test directory from " + pattern);
    }
    _path = pattern;
}

TempDirectory::~TempDirectory() {
    // A test may have left a directory read-only; give every directory back its write bit.
    std::error_code error;
    // The top directory comes first, since the walk below has to open it.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    for (auto it = std::filesystem::recursive_directory_iterator(_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        // The bits are added before the iterator moves on, because the next increment is what
        // opens this directory and steps into it.
        if (it->is_directory(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(_path, error);
}

bool TempDirectory::Exists(std::string_view fileName) const {
    std::error_code ignored;
    return std::filesystem::exists(_path / fileName, ignored);
}

void TempDirectory::Write(std::string_view fileName, std::string_view text) const {
    std::ofstream file(_path / fileName, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open shows up here too, as writing to an unopened stream leaves it in a failed
    // state.
    if (!file) {
        throw std::runtime_error("cannot write test file " + std::string(fileName));
    }
}

std::string TempDirectory::Read(std::string_view fileName) const {
    std::ifstream file(_path / fileName, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read test file " + std::string(fileName));
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string TempDirectory::Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting lets a test compare the result with a
    // fixed string.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) {
        // The space goes only between names: "b" and "a" give "a b", and an empty directory gives
        // an empty string.
        listing += listing.empty() ? name : " " + name;
    }
    return listing;
}

}  // namespace testsupport
