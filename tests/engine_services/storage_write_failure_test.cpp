// Writes that fail part-way keep the old file whole and leave no temporary behind. These
// ways of failing hold for every user, root too: a disk that fills up in the middle of the
// write (harness::FileSizeLimit), and a directory that is in fact a regular file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/storage.h"
#include "harness/file_size_limit.h"
#include "harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;

using harness::namesIn;

TEST(StorageWriteFailure, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    const struct {
        const char* what;
        rlim_t roomBytes;
        std::size_t newBytes;
    } cases[] = {
        {"fills up in the middle of the write", 4096, 20000},
        {"is full before the first byte", 0, 3},
    };
    for (const auto& c : cases) {
        harness::TempDir dir;
        const fs::path target = dir.path() / "gameData.txt";
        const std::string old = "{\"old\":true}";
        ASSERT_TRUE(Storage::writeFileAtomic(target, old));
        const std::string next(c.newBytes, 'n');

        bool written = true;
        {
            harness::FileSizeLimit limit(c.roomBytes);
            ASSERT_TRUE(limit.applied());
            written = Storage::writeFileAtomic(target, next);
        }
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(harness::readFile(target), old) << c.what;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"gameData.txt"}) << c.what;

        // With room again, the same write goes through.
        EXPECT_TRUE(Storage::writeFileAtomic(target, next)) << c.what;
        EXPECT_EQ(harness::readFile(target), next) << c.what;
    }
}

TEST(StorageWriteFailure, DirectoryThatIsARegularFileTakesNoWrite) {
    harness::TempDir dir;
    const fs::path plain = dir.path() / "documents";
    std::ofstream(plain) << "a file, not a directory";
    EXPECT_FALSE(Storage::writeFileAtomic(plain / "gameData.txt", "new"));
    EXPECT_EQ(harness::readFile(plain), "a file, not a directory");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"documents"});
}

}  // namespace
