/*
 * Reports changed files under a root by one of two routes, chosen at construction by whether an
 * inotify handle could be opened. With a handle, the folders are registered once and TakeChanges
 * drains the queued events. Without one, TakeChanges walks the tree again and compares it with the
 * snapshot of the previous call, which the new walk then replaces. Either way a call uses up what
 * it reports.
 */
#include "engine/platform/FileChangeWatcher.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace engine {

FileChangeWatcher::FileChangeWatcher(std::filesystem::path root, Method method)
    : _root(std::move(root)) {
#if defined(__linux__)
    if (method == Method::Best) {
        // On failure this is -1, which makes UsesNotifications false and selects the comparison of
        // times. IN_NONBLOCK is what lets the read loop end on an empty queue.
        _notifications = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
#else
    (void)method;
#endif
    if (UsesNotifications()) {
        WatchFolders();
    } else {
        // The first snapshot, so that files already there are not reported as new.
        _times = ReadTimes();
    }
}

FileChangeWatcher::~FileChangeWatcher() {
#if defined(__linux__)
    if (_notifications >= 0) {
        close(_notifications);
    }
#endif
}

std::vector<std::filesystem::path> FileChangeWatcher::TakeChanges() {
    return UsesNotifications() ? ReadNotifications() : CompareTimes();
}

void FileChangeWatcher::WatchFolders() {
#if defined(__linux__)
    // A finished write, and the rename by which many editors save, each say "changed".
    constexpr std::uint32_t Events =
        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
    std::vector<std::filesystem::path> folders = {_root};
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(_root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error)) {
            folders.push_back(it->path());
        }
    }
    for (const std::filesystem::path& folder : folders) {
        // A watch covers one folder and not those below it, and its events carry a bare file name.
        // The map leads from the watch back to the folder, to rebuild the full path.
        const int watch = inotify_add_watch(_notifications, folder.c_str(), Events);
        if (watch >= 0) {
            _watchedFolders[watch] = folder;
        }
    }
#endif
}

std::vector<std::filesystem::path> FileChangeWatcher::ReadNotifications() {
    std::set<std::filesystem::path> changed;
#if defined(__linux__)
    // Aligned because the events are read in place through a cast pointer.
    alignas(inotify_event) std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t count = read(_notifications, buffer.data(), buffer.size());
        if (count <= 0) {
            break;
        }
        for (ssize_t at = 0; at < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Each event is followed by len bytes of name: a 16-byte header with len 16 moves on
            // by 32. This comes before the checks so that skipped events are stepped over too.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = _watchedFolders.find(event->wd);
            if (folder == _watchedFolders.end() || event->len == 0 ||
                (event->mask & IN_ISDIR) != 0) {
                continue;
            }
            // A file created empty is only interesting once it has been written.
            if ((event->mask & IN_CREATE) != 0) {
                continue;
            }
            changed.insert(folder->second / event->name);
        }
    }
#endif
    return {changed.begin(), changed.end()};
}

std::vector<std::filesystem::path> FileChangeWatcher::CompareTimes() {
    std::map<std::filesystem::path, Stamp> now = ReadTimes();
    std::vector<std::filesystem::path> changed;
    for (const auto& [file, time] : now) {
        const auto before = _times.find(file);
        if (before == _times.end() || before->second != time) {
            changed.push_back(file);
        }
    }
    // The first loop found new and altered files; this one finds those that are gone.
    for (const auto& [file, time] : _times) {
        if (now.find(file) == now.end()) {
            changed.push_back(file);
        }
    }
    // Removed files were appended last: if a is gone and b was altered, the list is b, a until
    // sorted.
    std::sort(changed.begin(), changed.end());
    _times = std::move(now);
    return changed;
}

std::map<std::filesystem::path, FileChangeWatcher::Stamp> FileChangeWatcher::ReadTimes() const {
    std::map<std::filesystem::path, Stamp> times;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(_root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the walk's own error, so that trouble with one file does not end the
        // loop.
        std::error_code fileError;
        if (it->is_regular_file(fileError)) {
            const std::filesystem::file_time_type time = it->last_write_time(fileError);
            const std::uintmax_t size = it->file_size(fileError);
            if (!fileError) {
                times[it->path()] = Stamp{time, size};
            }
        }
    }
    return times;
}

}  // namespace engine
