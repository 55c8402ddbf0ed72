// Power-loss trials: a win is traced call by call (strace), and after each call the data
// directory is rebuilt as a power loss would leave it (power_loss_model.h says what
// survives); the game is started again on each directory so rebuilt. Every file must
// parse, nothing may be found damaged, and the win must be wholly kept or wholly absent.
#include <iostream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "power_loss_model.h"
#include "trial_support.h"

namespace {

using namespace crash_trials;

// Every call that reads a file's name or changes its bytes or its names.
const char* const kTracedCalls =
    "trace=open,openat,creat,close,lseek,write,pwrite64,writev,pwritev,pwritev2,ftruncate,truncate,fallocate,"
    "fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,mkdir,mkdirat,rmdir,"
    "copy_file_range,sendfile";

// The longest write logged whole: larger than any page SQLite writes or any save.
const char* const kLoggedStringBytes = "1048576";

const TrialCase kPowerLossCases[] = {
    {"firstWin", {"FirstRun"}, "Win"},  // progress and records both change
    {"betterWin", {"Win"}, "BetterWin"},  // only the records change
};

class PowerLossTrials : public testing::TestWithParam<TrialCase> {};

TEST_P(PowerLossTrials, EveryPowerLossDuringAWinLeavesItWholeOrAbsent) {
    if (!straceIsInstalled()) GTEST_SKIP() << "strace is not installed";
    const TrialCase& c = GetParam();
    const TrialDirs dirs(c);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(dirs.before, dirs.after) << "the win saves nothing";

    const fs::path traced = dirs.freshCopy("traced");
    const fs::path log = traced / "calls.log";
    PowerLossModel model(traced / "data", filesIn(traced / "data"));
    ASSERT_EQ(runPhase(c.action, traced,
                       {"strace", "-f", "-qq", "-y", "-xx", "-s", kLoggedStringBytes, "-o", log.string(), "-e",
                        kTracedCalls})
                  .status,
              0);

    // Each distinct directory a power loss could leave, with the first call after which it could.
    std::map<DirectoryFiles, std::size_t> leftAfter;
    const std::vector<Syscall> calls = readSyscallLog(harness::readFile(log));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::string why;
        ASSERT_TRUE(model.apply(calls[i], why)) << "call #" << i << ": " << why;
        // In any order: what a journal that commits in sequence leaves is among them.
        for (auto& state : model.survivingStates(NameOrder::any)) leftAfter.emplace(std::move(state), i);
    }
    // The model followed every change the game made: it sees what the disk holds.
    ASSERT_EQ(model.liveFiles(), filesIn(traced / "data")) << "the model lost track of the saves";

    bool winKept = false, winAbsent = false;
    for (const auto& [files, after] : leftAfter) {
        const fs::path dir = dirs.freshCopy("loss");
        layFiles(dir / "data", files);
        ASSERT_EQ(runPhase("Restart", dir).status, 0) << "restart after a power loss after call #" << after;
        const Saved left = readSaves(dir / "data");
        EXPECT_TRUE(left == dirs.before || left == dirs.after)
            << "power lost after call #" << after << " (" << calls[after].name << "): " << describe(left)
            << "\n  before: " << describe(dirs.before) << "\n  after: " << describe(dirs.after);
        for (const auto& [name, bytes] : filesIn(dir / "data")) {
            EXPECT_EQ(name.find(".damaged"), std::string::npos)
                << "power lost after call #" << after << " (" << calls[after].name << ") left " << name.substr(0, name.find(".damaged"))
                << " damaged";
        }
        if (HasFailure()) return;
        winKept = winKept || left == dirs.after;
        winAbsent = winAbsent || left == dirs.before;
    }
    std::cout << c.name << ": " << calls.size() << " calls, " << leftAfter.size()
              << " directories a power loss could leave\n";
    EXPECT_TRUE(winKept && winAbsent) << "the trial saw the win only one way";
}

INSTANTIATE_TEST_SUITE_P(Saves, PowerLossTrials, testing::ValuesIn(kPowerLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
