// A save that cannot be read (EACCES on every open, strace's fault injection: root reads a
// closed file all the same) is no damaged save: it is left as it is, the run goes on with
// the defaults, and stderr says so once.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "trial_support.h"

namespace {

using namespace crash_trials;

const char* const kSaves[] = {"gameData.txt", "levelInfo.txt"};

class UnreadableSave : public testing::TestWithParam<const char*> {};

TEST_P(UnreadableSave, IsLeftAsItIsAndToldOnce) {
    if (!straceIsInstalled()) GTEST_SKIP() << "strace is not installed";
    const std::string name = GetParam();
    const TrialDirs dirs({"restart", {"Win"}, "Restart"});
    ASSERT_FALSE(HasFailure());
    const fs::path dir = dirs.freshCopy("trial");
    const fs::path save = dir / "data" / name;
    const std::string original = harness::readFile(save);
    const fs::path err = dir / "stderr.txt";
    const Outcome outcome = runPhase("Restart", dir,
                                     {"strace", "-f", "-qq", "-o", "/dev/null", "-P", save.string(), "-e",
                                      "trace=openat", "-e", "inject=openat:error=EACCES"},
                                     err);
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(harness::readFile(save), original);
    EXPECT_FALSE(fs::exists(dir / "data" / (name + ".damaged")));
    const std::string said = harness::readFile(err);
    const std::string told = "cannot read " + save.string() +
                             "; the game goes on with its defaults and leaves the file as it is\n";
    ASSERT_NE(said.find(told), std::string::npos) << said;
    EXPECT_EQ(said.find(told), said.rfind(told)) << "told once: " << said;
    EXPECT_EQ(said.find("cannot save"), std::string::npos) << said;

    // Readable again: the next run takes it up where it was.
    ASSERT_EQ(runPhase("Restart", dir).status, 0);
    EXPECT_EQ(readSaves(dir / "data"), dirs.after);
}

INSTANTIATE_TEST_SUITE_P(Saves, UnreadableSave, testing::ValuesIn(kSaves), [](const auto& info) {
    return std::string(info.param) == std::string("gameData.txt") ? "gameData" : "levelInfo";
});

}  // namespace
