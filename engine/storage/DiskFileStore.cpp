#include "engine/storage/DiskFileStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Bounds the search for a free temporary name; stale ones only come from crashes.
constexpr int TemporaryNameAttempts = 100;
constexpr std::string_view TemporarySuffix = ".tmp";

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

// The process that wrote a temporary named ".NAME.PID-N.tmp", or none for other names.
std::optional<pid_t> TemporaryWriter(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(TemporarySuffix)) {
        return std::nullopt;
    }
    name.remove_suffix(TemporarySuffix.size());
    const std::size_t dot = name.rfind('.');
    const std::size_t dash = name.rfind('-');
    if (dot == 0 || dot == std::string_view::npos || dash == std::string_view::npos || dash < dot) {
        return std::nullopt;
    }
    pid_t pid = 0;
    const char* first = name.data() + dot + 1;
    const char* last = name.data() + dash;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end != last || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Cuts a file that does not end in a line break back to just after its last one: what
// follows is what a crash left of an append. Returns 0 or errno.
int CutTornLastLine(int fd, off_t size) {
    char last = '\n';
    if (size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n') {
        return 0;
    }
    char buffer[4096];
    off_t end = size - 1;
    while (end > 0) {
        const off_t start =
            end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        const auto length = static_cast<size_t>(end - start);
        if (::pread(fd, buffer, length, start) != static_cast<ssize_t>(length)) {
            return errno != 0 ? errno : EIO;
        }
        for (size_t i = length; i > 0; --i) {
            if (buffer[i - 1] == '\n') {
                return ::ftruncate(fd, start + static_cast<off_t>(i)) == 0 ? 0 : errno;
            }
        }
        end = start;
    }
    return ::ftruncate(fd, 0) == 0 ? 0 : errno;
}
}  // namespace

DiskFileStore::DiskFileStore(std::filesystem::path directory, Log& log)
    : FileStore(log), _directory(std::move(directory)), _failures(log, _directory) {
    RemoveLeftoverTemporaries();
}

void DiskFileStore::RemoveLeftoverTemporaries() {
    // A temporary of a running process (another copy of the game) is still in use.
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(_directory, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::optional<pid_t> writer = TemporaryWriter(name);
        if (writer && *writer != ::getpid() && ProcessIsGone(*writer)) {
            ::unlink(it->path().c_str());
        }
    }
}

int DiskFileStore::OpenForWriting(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != ENOENT) {
        return fd;
    }
    // The directory was removed while the game ran: make it again rather than lose saves.
    std::error_code error;
    if (!std::filesystem::create_directories(_directory, error)) {
        errno = ENOENT;
        return -1;
    }
    return ::open(path.c_str(), flags, 0666);
}

bool DiskFileStore::Fail(std::string_view fileName, int error) {
    _failures.Failed(fileName, error, fmt::format("Cannot save {}", PathOf(fileName).string()));
    return false;
}

std::filesystem::path DiskFileStore::PathOf(std::string_view fileName) const {
    if (!IsValidFileName(fileName)) {
        return {};
    }
    return _directory / std::filesystem::path(fileName);
}

bool DiskFileStore::Exists(std::string_view fileName) const {
    if (!CheckFileName(fileName, "look for")) {
        return false;
    }
    std::error_code error;
    return std::filesystem::exists(PathOf(fileName), error);
}

std::optional<std::string> DiskFileStore::ReadText(std::string_view fileName,
                                                   std::string& problem) const {
    problem.clear();
    if (!CheckFileName(fileName, "read")) {
        return std::nullopt;
    }
    const std::filesystem::path path = PathOf(fileName);
    // Without O_NONBLOCK a pipe of that name would hold the open until someone writes to it.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen()) {
        const int error = errno;
        if (error != ENOENT) {
            problem = ErrorText(error);
        }
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        problem = ErrorText(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        // A pipe or a device may never end; what the game stores is only ever a file.
        problem = "not a regular file";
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
            problem = ErrorText(error);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

std::filesystem::path DiskFileStore::TemporaryPathFor(std::string_view fileName) {
    // Hidden, and unique per process, so two running games never share a temporary.
    return _directory / fmt::format(".{}.{}-{}.tmp", fileName, ::getpid(), _temporaryCounter++);
}

bool DiskFileStore::WriteText(std::string_view fileName, std::string_view text) {
    if (!CheckFileName(fileName, "save")) {
        return false;
    }
    const std::filesystem::path path = PathOf(fileName);
    // Takes the error by value: errno must be read before anything else can change it.
    const auto fail = [&](int error) { return Fail(fileName, error); };

    std::filesystem::path temporary;
    int opened = -1;
    for (int attempt = 0; attempt < TemporaryNameAttempts && opened < 0; ++attempt) {
        temporary = TemporaryPathFor(fileName);
        opened = OpenForWriting(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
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
    _failures.Succeeded(fileName);
    Succeed(fileName);
    return true;
}

bool DiskFileStore::AppendLines(std::string_view fileName, std::string_view lines) {
    if (const AppendCheck check = CheckAppend(fileName, lines); check != AppendCheck::Write) {
        return check == AppendCheck::NothingToAdd;
    }
    const std::filesystem::path path = PathOf(fileName);
    FileDescriptor fd(OpenForWriting(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return Fail(fileName, errno);
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        return Fail(fileName, errno);
    }
    if (const int error = CutTornLastLine(fd.Get(), status.st_size); error != 0) {
        return Fail(fileName, error);
    }
    const off_t lengthBefore = ::lseek(fd.Get(), 0, SEEK_END);
    int error = WriteAll(fd.Get(), lines);
    if (error != 0 && lengthBefore == 0) {
        // Nothing was there: leave nothing, rather than an empty file.
        ::unlink(path.c_str());
    } else if (error != 0 && lengthBefore > 0) {
        // Best effort: a half-written line left here is cut off by the next append.
        [[maybe_unused]] const int restored = ::ftruncate(fd.Get(), lengthBefore);
    }
    const int closeError = fd.Close();
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        return Fail(fileName, error);
    }
    _failures.Succeeded(fileName);
    Succeed(fileName);
    return true;
}

std::filesystem::path DiskFileStore::FreeAsidePath(std::string_view fileName) const {
    for (int number = 1; number <= MostCopiesKeptAside; ++number) {
        std::filesystem::path candidate = _directory / AsideName(fileName, number);
        struct stat status {};
        if (::lstat(candidate.c_str(), &status) != 0 && errno == ENOENT) {
            return candidate;
        }
    }
    return {};
}

std::optional<std::filesystem::path> DiskFileStore::KeepAside(std::string_view fileName) {
    if (!CheckFileName(fileName, "keep aside")) {
        return std::nullopt;
    }
    const std::filesystem::path path = PathOf(fileName);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const std::filesystem::path aside = FreeAsidePath(fileName);
    if (aside.empty()) {
        _failures.Failed(
            fileName, EEXIST,
            fmt::format("Cannot move {} aside: every name from {} to {} is taken", path.string(),
                        AsideName(fileName, 1), AsideName(fileName, MostCopiesKeptAside)));
        return std::nullopt;
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        if (error != ENOENT) {
            _failures.Failed(
                fileName, error,
                fmt::format("Cannot move {} aside to {}", path.string(), aside.string()));
        }
        return std::nullopt;
    }
    SyncDirectory(_directory);
    _failures.Succeeded(fileName);
    return aside;
}

std::optional<std::filesystem::path> DiskFileStore::KeepCopyAside(std::string_view fileName) {
    if (!CheckFileName(fileName, "keep a copy of")) {
        return std::nullopt;
    }
    const std::filesystem::path aside = FreeAsidePath(fileName);
    if (aside.empty() || ::link(PathOf(fileName).c_str(), aside.c_str()) != 0) {
        return std::nullopt;
    }
    SyncDirectory(_directory);
    return aside;
}

}  // namespace engine
