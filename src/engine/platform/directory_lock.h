#pragma once
// One running program per directory: an exclusive flock on a lock file inside it, held
// for as long as the DirectoryLock lives. The kernel lets go of it when the process ends,
// however it ends, so a crashed run never leaves a directory locked.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

class DirectoryLock {
public:
    enum class Outcome {
        held,        // this process holds the directory
        taken,       // another process holds it (still, after the wait)
        unlockable,  // the lock file cannot be opened (a read-only directory): nothing to guard
    };

    // Creates `dir` when missing and tries to lock `dir / fileName`, trying again every
    // little while for up to `wait` when another process holds it (zero: once).
    DirectoryLock(const std::filesystem::path& dir, const std::string& fileName,
                  std::chrono::milliseconds wait = std::chrono::milliseconds::zero());
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    Outcome outcome() const { return outcome_; }
    bool takenByAnother() const { return outcome_ == Outcome::taken; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::unlockable;
};

}  // namespace engine
