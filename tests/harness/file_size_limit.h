#pragma once
// A full disk, for any user (root too, where a closed directory still takes writes): lowers
// this process's file size limit while it lives, with SIGXFSZ ignored, so that a write past
// the limit fails with EFBIG as a write to a full disk fails with ENOSPC. A limit of 0 fails
// every write of a byte or more; files can still be created, read and renamed.
#include <csignal>

#include <sys/resource.h>

namespace harness {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied() const { return applied_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool applied_ = false;
};

}  // namespace harness
