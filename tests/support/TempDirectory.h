#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh, empty directory for one test (a data directory, a content folder), removed
// with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Direct file access, bypassing the code under test.
    bool Exists(std::string_view fileName) const;
    void Write(std::string_view fileName, std::string_view text) const;
    std::string Read(std::string_view fileName) const;
    // Names of the entries in the directory, sorted.
    std::string Listing() const;

private:
    std::filesystem::path _path;
};

}  // namespace testsupport
