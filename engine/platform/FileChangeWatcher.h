#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace engine {

// Tells which files under a folder changed on disk: through the system's file-change
// notification where there is one (inotify on Linux), by comparing modification times
// otherwise. The folders below the root are those that exist when it starts.
class FileChangeWatcher {
public:
    enum class Method {
        // The system's notification where there is one.
        Best,
        ModificationTimes,
    };

    explicit FileChangeWatcher(std::filesystem::path root, Method method = Method::Best);
    ~FileChangeWatcher();
    FileChangeWatcher(const FileChangeWatcher&) = delete;
    FileChangeWatcher& operator=(const FileChangeWatcher&) = delete;

    // Files written, created, moved in or removed since the last call, each once, in order
    // of path. Never blocks.
    std::vector<std::filesystem::path> TakeChanges();
    // False where the modification times are compared instead.
    bool UsesNotifications() const { return _notifications >= 0; }

private:
    void WatchFolders();
    std::vector<std::filesystem::path> ReadNotifications();
    // What the fallback compares: a file system's clock ticks more slowly than saves may
    // follow each other, so the size counts too.
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };

    std::vector<std::filesystem::path> CompareTimes();
    std::map<std::filesystem::path, Stamp> ReadTimes() const;

    std::filesystem::path _root;
    // The notification handle, or -1.
    int _notifications = -1;
    std::map<int, std::filesystem::path> _watchedFolders;
    std::map<std::filesystem::path, Stamp> _times;
};

}  // namespace engine
