// Crash trials of the best runs: the game is killed at the start of each rename, fsync,
// fdatasync, write and pwrite64 in turn while a win keeps its run (the run's replay to find
// its digest included), then started again on what it left. The kept run is then the one
// from before or the one the whole win keeps, byte for byte, never a part of one.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/storage.h"
#include "game/storage/best_runs.h"
#include "harness/best_run_game.h"
#include "trial_support.h"

namespace {

namespace fs = std::filesystem;
using namespace crash_trials;

fs::path trialDir() {
    const char* dir = std::getenv("BRIMBLE_TRIAL_DIR");
    return dir ? fs::path(dir) : fs::path();
}

// The run of level 1 as the store reads it: nothing when none is kept (or it is damaged).
// Without its settings line, which names the closed loopback port each game of the
// harness picks for itself.
std::optional<std::string> keptRun(const fs::path& data) {
    game::BestRunStore store(data);
    auto run = store.read("level-1");
    if (!run) return std::nullopt;
    std::string text = game::bestRunFirstLine(run->key, run->score) + "\n" + run->recording;
    if (const auto at = text.find("\nsettings "); at != std::string::npos) text.erase(at, text.find('\n', at + 1) - at);
    return text;
}

// The phases a child runs.
TEST(CrashTrialPhase, DISABLED_WinKeepsARun) {
    harness::GameWithRuns g(trialDir() / "data", trialDir() / "tmp");
    g.game.run(harness::levelOneWinInputs());
}

// The kept run made a poorer one, so that the next win beats it.
TEST(CrashTrialPhase, DISABLED_LowerTheKeptScore) {
    const fs::path file = trialDir() / "data" / game::kBestRunsDir / "level-1.run";
    std::string text = harness::readFile(file);
    text.replace(0, text.find('\n'), game::bestRunFirstLine("level-1", 1));
    ASSERT_TRUE(engine::Storage::writeFileAtomic(file, text));
}

struct RunTrial {
    const char* name;
    std::vector<std::string> prepare;
};

const RunTrial kRunTrials[] = {
    {"firstRun", {}},
    {"betterRun", {"WinKeepsARun", "LowerTheKeptScore"}},
};

const char* const kKillPoints[] = {"rename", "fsync", "fdatasync", "write", "pwrite64"};

class BestRunCrashTrials : public testing::TestWithParam<RunTrial> {};

TEST_P(BestRunCrashTrials, EveryKillLeavesTheOldRunOrTheNewOneWhole) {
    if (!straceIsInstalled()) GTEST_SKIP() << "strace is not installed";
    const RunTrial& t = GetParam();
    const TrialDirs dirs(TrialCase{t.name, t.prepare, "WinKeepsARun"});
    ASSERT_FALSE(HasFailure());
    const fs::path trials = dirs.pristine().parent_path();
    const auto before = keptRun(trials / "before" / "data");
    const auto after = keptRun(trials / "after" / "data");
    ASSERT_TRUE(after) << "the win keeps no run";
    ASSERT_NE(before, after);

    int killPoints = 0;
    for (const char* call : kKillPoints) {
        for (int n = 1;; ++n) {
            const fs::path dir = dirs.freshCopy("trial");
            const std::string inject = std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(n);
            const Outcome outcome = runPhase("WinKeepsARun", dir, {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                                                   std::string("trace=") + call, "-e", inject});
            if (outcome.status == 0) break;  // fewer than n such calls: every one has been a kill point
            ASSERT_EQ(outcome.status, 128 + SIGKILL) << call << " #" << n;
            ++killPoints;
            ASSERT_EQ(runPhase("Restart", dir).status, 0) << "restart after a kill at " << call << " #" << n;
            const auto left = keptRun(dir / "data");
            EXPECT_TRUE(left == before || left == after) << "killed at " << call << " #" << n;
            if (HasFailure()) return;
        }
    }
    std::cout << t.name << ": " << killPoints << " kill points\n";
    EXPECT_GT(killPoints, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, BestRunCrashTrials, testing::ValuesIn(kRunTrials),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
