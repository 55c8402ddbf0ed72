// One program per directory: a second holder is refused (flock locks belong to each open
// file, so a second lock in the same process meets the first as another process would),
// waits for the first when asked, and is free again once the first lets go.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/platform/directory_lock.h"
#include "harness/temp_dir.h"

namespace {

using engine::DirectoryLock;
using namespace std::chrono_literals;

constexpr const char* kLockFile = "test.lock";

TEST(DirectoryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    harness::TempDir temp;
    const auto dir = temp.path() / "made" / "on demand";
    auto first = std::make_unique<DirectoryLock>(dir, kLockFile);
    EXPECT_EQ(first->outcome(), DirectoryLock::Outcome::held);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / kLockFile));
    EXPECT_EQ(DirectoryLock(dir, kLockFile).outcome(), DirectoryLock::Outcome::taken);
    first.reset();
    EXPECT_EQ(DirectoryLock(dir, kLockFile).outcome(), DirectoryLock::Outcome::held);
}

TEST(DirectoryLock, AWaitingHolderGetsTheLockWhenTheFirstLetsGoInTime) {
    harness::TempDir temp;
    auto first = std::make_unique<DirectoryLock>(temp.path(), kLockFile);
    std::thread release([&first] {
        std::this_thread::sleep_for(100ms);
        first.reset();
    });
    DirectoryLock second(temp.path(), kLockFile, 5s);
    release.join();
    EXPECT_EQ(second.outcome(), DirectoryLock::Outcome::held);
}

TEST(DirectoryLock, AWaitingHolderGivesUpAfterItsWait) {
    harness::TempDir temp;
    DirectoryLock first(temp.path(), kLockFile);
    const auto start = std::chrono::steady_clock::now();
    DirectoryLock second(temp.path(), kLockFile, 200ms);
    EXPECT_EQ(second.outcome(), DirectoryLock::Outcome::taken);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

TEST(DirectoryLock, ADirectoryThatCannotHoldALockFileGuardsNothing) {
    harness::TempDir temp;
    std::ofstream(temp.path() / "plain file") << "not a directory";
    DirectoryLock lock(temp.path() / "plain file", kLockFile, 1s);
    EXPECT_EQ(lock.outcome(), DirectoryLock::Outcome::unlockable);
    EXPECT_FALSE(lock.takenByAnother());
}

}  // namespace
