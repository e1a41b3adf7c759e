/*
 * Gives a test its own directory on disk, made on construction and deleted with its contents on
 * destruction, with plain file access that throws when a file cannot be opened for reading or
 * written.
 */
#include "tests/game/TempDirectory.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace gametest {

TempDirectory::TempDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tossfall-game-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer itself, so the real path is known only after this
    // call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a test directory from " + pattern);
    }
    _path = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    // The error_code overload reports failure without a filesystem_error, which must not leave a
    // destructor.
    std::filesystem::remove_all(_path, ignored);
}

bool TempDirectory::Exists(std::string_view fileName) const {
    std::error_code ignored;
    return std::filesystem::exists(_path / fileName, ignored);
}

void TempDirectory::Write(std::string_view fileName, std::string_view text) const {
    std::ofstream file(_path / fileName, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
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
    // An empty file sets failbit on text here, but str() still returns an empty string.
    text << file.rdbuf();
    return text.str();
}

}  // namespace gametest
