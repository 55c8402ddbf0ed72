#pragma once
// Ways to get a documents directory that cannot be written. Tests may run as root, where
// a closed directory still takes writes: that case reports that it cannot be made, and the
// other ways, which hold for root as well, cover it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/file_size_limit.h"
#include "scratch_dir.h"

namespace brimble_test {

// What a full disk leaves: room for a few bytes, so a write may begin and then fail.
inline constexpr rlim_t kRoomOnAFullDisk = 16;

// Runs `body` in a child process whose files cannot grow past kRoomOnAFullDisk bytes, as on
// a full disk (harness::FileSizeLimit), for root as well; a child keeps the limit away from
// the rest of the test program.
// Reading is unaffected. The child's failed expectations print as usual and fail the test
// through its exit status; a crash in the child fails it too.
inline void runOnAFullDisk(const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        harness::FileSizeLimit full(kRoomOnAFullDisk);
        if (!full.applied()) _exit(2);
        body();
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(exitedCleanly)
        << (WIFSIGNALED(status) ? "the run on a full disk crashed with signal " + std::to_string(WTERMSIG(status))
                                : "the run on a full disk failed (see above), exit status " +
                                      std::to_string(WEXITSTATUS(status)));
}

struct UnwritableDirCase {
    const char* name;
    // Makes the directory under `scratch`; nothing when this process could still write it.
    std::optional<std::filesystem::path> (*make)(const ScratchDir& scratch);
    // The directory itself is writable, but the case runs on a full disk (runOnAFullDisk).
    bool onAFullDisk = false;
};

inline void PrintTo(const UnwritableDirCase& c, std::ostream* os) { *os << c.name; }

// Runs `body` the way the case asks: on a full disk, or here.
inline void runCase(const UnwritableDirCase& c, const std::function<void()>& body) {
    if (c.onAFullDisk) runOnAFullDisk(body);
    else body();
}

inline bool canCreateFileIn(const std::filesystem::path& dir) {
    const auto probe = dir / "probe";
    const bool created = std::ofstream(probe).good();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return created;
}

// A real directory, closed to writes (files already in it stay readable).
inline std::optional<std::filesystem::path> closedDirectory(const ScratchDir& scratch) {
    const auto dir = scratch / "closed";
    std::filesystem::create_directory(dir);
    std::filesystem::permissions(dir, std::filesystem::perms(0500));
    if (canCreateFileIn(dir)) return std::nullopt;
    return dir;
}

// A directory path whose parent is a regular file: nothing can ever be made there.
inline std::optional<std::filesystem::path> underRegularFile(const ScratchDir& scratch) {
    std::ofstream(scratch / "plainFile") << "not a directory";
    return scratch / "plainFile" / "documents";
}

// An ordinary empty directory, for the full-disk case.
inline std::optional<std::filesystem::path> emptyDirectory(const ScratchDir& scratch) {
    const auto dir = scratch / "documents";
    std::filesystem::create_directory(dir);
    return dir;
}

inline const UnwritableDirCase kUnwritableDirCases[] = {
    {"closedDirectory", closedDirectory},
    {"underRegularFile", underRegularFile},
    {"fullDisk", emptyDirectory, true},
};

}  // namespace brimble_test
