// Writes that fail part-way keep the old file whole and leave no temporary behind. These
// ways of failing hold for every user, root too: a disk that fills up in the middle of the
// write (a file size limit with SIGXFSZ ignored turns the next write into EFBIG, as a full
// disk's ENOSPC would), and a directory that is in fact a regular file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "engine/storage.h"
#include "harness/headless_game.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers this process's file size limit for its lifetime, with SIGXFSZ ignored so that a
// write past the limit fails with EFBIG instead of killing the process.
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
    bool applied() const { return applied_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool applied_ = false;
};

TEST(StorageWriteFailure, DiskFullInTheMiddleOfAWriteKeepsTheOldFile) {
    harness::TempDir dir;
    const fs::path target = dir.path() / "gameData.txt";
    const std::string old = "{\"old\":true}";
    ASSERT_TRUE(Storage::writeFileAtomic(target, old));

    bool written = true;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        // Bigger than the limit: the first 4096 bytes go out, the rest cannot.
        written = Storage::writeFileAtomic(target, std::string(20000, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readText(target), old);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"gameData.txt"}) << "no temporary is left behind";

    // With room again, the same write goes through.
    EXPECT_TRUE(Storage::writeFileAtomic(target, std::string(20000, 'n')));
    EXPECT_EQ(readText(target).size(), 20000u);
}

TEST(StorageWriteFailure, DirectoryThatIsARegularFileTakesNoWrite) {
    harness::TempDir dir;
    const fs::path plain = dir.path() / "documents";
    std::ofstream(plain) << "a file, not a directory";
    EXPECT_FALSE(Storage::writeFileAtomic(plain / "gameData.txt", "new"));
    EXPECT_EQ(readText(plain), "a file, not a directory");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"documents"});
}

}  // namespace
