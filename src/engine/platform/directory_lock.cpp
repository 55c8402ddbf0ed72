#include "engine/platform/directory_lock.h"

#include <cerrno>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::chrono::milliseconds kRetryPause{25};

// True when this descriptor now holds the lock; false when another process holds it.
bool tryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

DirectoryLock::DirectoryLock(const std::filesystem::path& dir, const std::string& fileName,
                             std::chrono::milliseconds wait) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a directory that cannot be made has nothing to guard
    // O_CLOEXEC: a program the game starts must not keep the directory locked after it.
    fd_ = ::open((dir / fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!tryLock(fd_)) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            outcome_ = errno == EWOULDBLOCK ? Outcome::taken : Outcome::unlockable;
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    outcome_ = Outcome::held;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
}

}  // namespace engine
