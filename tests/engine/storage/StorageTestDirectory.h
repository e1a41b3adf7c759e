#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A fresh, empty directory for one test, removed with everything in it afterwards.
class StorageTestDirectory {
public:
    StorageTestDirectory();
    ~StorageTestDirectory();

    StorageTestDirectory(const StorageTestDirectory&) = delete;
    StorageTestDirectory& operator=(const StorageTestDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Direct file access, bypassing the code under test.
    void Write(std::string_view fileName, std::string_view text) const;
    std::string Read(std::string_view fileName) const;
    // Names of the entries in the directory, sorted.
    std::string Listing() const;

private:
    std::filesystem::path _path;
};

}  // namespace engine
