#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gametest {

// A fresh, empty directory for one test (the data directory of one or more runs of the
// game), removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Direct file access, around the code under test.
    bool Exists(std::string_view fileName) const;
    void Write(std::string_view fileName, std::string_view text) const;
    std::string Read(std::string_view fileName) const;

private:
    std::filesystem::path _path;
};

}  // namespace gametest
