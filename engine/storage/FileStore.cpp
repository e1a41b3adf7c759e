#include "engine/storage/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::string_view CorruptSuffix = ".corrupt";
// Bounds the search for a free temporary name; stale ones only come from crashes.
constexpr int TemporaryNameAttempts = 100;

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Closes on every path out of a function, keeping the first error seen.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    // Returns 0 or the errno of a failed close (which may report a deferred write error).
    int Close() {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int _fd;
};

// Returns 0 or errno.
int WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t remaining = text.size();
    while (remaining > 0) {
        const ssize_t written = ::write(fd, data, remaining);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        remaining -= static_cast<size_t>(written);
    }
    return 0;
}

// Makes a finished rename survive a power loss. Some file systems cannot sync a
// directory; the rename itself has still happened, so this is best effort.
void SyncDirectory(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) {
        ::fsync(fd.Get());
    }
}
}  // namespace

FileStore::FileStore(std::filesystem::path directory, Log& log)
    : _directory(std::move(directory)), _log(log) {}

bool FileStore::IsValidFileName(std::string_view fileName) {
    return !fileName.empty() && fileName != "." && fileName.find('/') == std::string_view::npos &&
           fileName.find('\\') == std::string_view::npos &&
           fileName.find('\0') == std::string_view::npos &&
           fileName.find("..") == std::string_view::npos;
}

bool FileStore::CheckFileName(std::string_view fileName, std::string_view action) const {
    if (IsValidFileName(fileName)) {
        return true;
    }
    _log.Error(fmt::format("Cannot {} '{}': a stored file name must be a plain name inside {}",
                           action, fileName, _directory.string()));
    return false;
}

std::filesystem::path FileStore::PathOf(std::string_view fileName) const {
    if (!IsValidFileName(fileName)) {
        return {};
    }
    return _directory / std::filesystem::path(fileName);
}

bool FileStore::Exists(std::string_view fileName) const {
    if (!CheckFileName(fileName, "look for")) {
        return false;
    }
    std::error_code error;
    return std::filesystem::exists(PathOf(fileName), error);
}

std::optional<std::string> FileStore::ReadText(std::string_view fileName) const {
    if (!CheckFileName(fileName, "read")) {
        return std::nullopt;
    }
    const std::filesystem::path path = PathOf(fileName);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        const int error = errno;
        if (error != ENOENT) {
            _log.Error(fmt::format("Cannot read {}: {}", path.string(), ErrorText(error)));
        }
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            _log.Error(fmt::format("Cannot read {}: {}", path.string(), ErrorText(error)));
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

std::filesystem::path FileStore::TemporaryPathFor(std::string_view fileName) {
    // Hidden, and unique per process, so two running games never share a temporary.
    return _directory / fmt::format(".{}.{}-{}.tmp", fileName, ::getpid(), _temporaryCounter++);
}

bool FileStore::WriteText(std::string_view fileName, std::string_view text) {
    if (!CheckFileName(fileName, "save")) {
        return false;
    }
    const std::filesystem::path path = PathOf(fileName);
    // Takes the error by value: errno must be read before anything else can change it.
    const auto fail = [&](int error) {
        _log.Error(fmt::format("Cannot save {}: {}", path.string(), ErrorText(error)));
        return false;
    };

    std::filesystem::path temporary;
    int opened = -1;
    for (int attempt = 0; attempt < TemporaryNameAttempts && opened < 0; ++attempt) {
        temporary = TemporaryPathFor(fileName);
        opened = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (opened < 0 && errno != EEXIST) {
            return fail(errno);
        }
    }
    if (opened < 0) {
        return fail(EEXIST);
    }
    FileDescriptor fd(opened);

    int error = WriteAll(fd.Get(), text);
    if (error == 0 && ::fsync(fd.Get()) != 0) {
        error = errno;
    }
    const int closeError = fd.Close();
    if (error == 0) {
        error = closeError;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fail(error);
    }
    SyncDirectory(_directory);

    for (const WriteListener& listener : _writeListeners) {
        listener(fileName);
    }
    return true;
}

bool FileStore::KeepAside(std::string_view fileName) {
    if (!CheckFileName(fileName, "keep aside")) {
        return false;
    }
    const std::filesystem::path path = PathOf(fileName);
    const std::filesystem::path aside = PathOf(std::string(fileName) + std::string(CorruptSuffix));
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        if (error != ENOENT) {
            _log.Error(fmt::format("Cannot move {} aside to {}: {}", path.string(), aside.string(),
                                   ErrorText(error)));
        }
        return false;
    }
    SyncDirectory(_directory);
    return true;
}

}  // namespace engine
