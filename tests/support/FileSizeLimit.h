#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

// Any write past `bytes` into any file of this process fails with EFBIG while this lives:
// a full disk, as far as the code under test can tell. Unlike file permissions, this also
// holds for root, who runs the tests in containers.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        _savedHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        ::signal(SIGXFSZ, _savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    sighandler_t _savedHandler = SIG_DFL;
};

}  // namespace testsupport
