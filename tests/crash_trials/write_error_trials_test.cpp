// Write-error trials: each write, pwrite64, fsync, fdatasync, rename and unlink of a win in
// turn fails with ENOSPC or EIO (strace's fault injection). The game plays on, and a restart
// finds every file parsing and the win wholly kept or wholly absent: progress never runs
// ahead of the level records.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "trial_support.h"

namespace {

using namespace crash_trials;

// AddressSanitizer's runtime makes write calls of its own in the traced process; one of
// them failing by injection can leave it waiting for ever. The trials run in the plain
// build, where every write is the game's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

struct ErrorTrialCase {
    const char* name;
    TrialCase trial;
    const char* error;  // as strace names it
};

void PrintTo(const ErrorTrialCase& c, std::ostream* os) { *os << c.name; }

const ErrorTrialCase kErrorTrialCases[] = {
    {"winOnAFullDisk", {"win", {"FirstRun"}, "Win"}, "ENOSPC"},
    {"winOnAFailingDisk", {"win", {"FirstRun"}, "Win"}, "EIO"},
};

const char* const kFailingCalls[] = {"write", "pwrite64", "fsync", "fdatasync", "rename", "unlink"};

// How many times the action makes `call` when nothing fails (strace's count).
int callsMade(const TrialDirs& dirs, const std::string& action, const std::string& call) {
    const fs::path dir = dirs.freshCopy("count");
    const fs::path summary = dir / "summary.txt";
    if (runPhase(action, dir, {"strace", "-f", "-c", "-o", summary.string(), "-e", "trace=" + call}).status != 0) {
        return -1;
    }
    std::ifstream in(summary);
    for (std::string line; std::getline(in, line);) {
        std::istringstream columns(line);
        std::vector<std::string> words;
        for (std::string word; columns >> word;) words.push_back(word);
        if (words.size() >= 5 && words.back() == call) return std::stoi(words[3]);
    }
    return 0;
}

class WriteErrorTrials : public testing::TestWithParam<ErrorTrialCase> {};

TEST_P(WriteErrorTrials, EveryFailingCallLeavesTheWinWholeOrAbsent) {
    if (!straceIsInstalled()) GTEST_SKIP() << "strace is not installed";
    if (kUnderAddressSanitizer) GTEST_SKIP() << "injected write errors reach the sanitizer's own writes";
    const ErrorTrialCase& c = GetParam();
    const TrialDirs dirs(c.trial);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(dirs.before, dirs.after) << c.trial.name << " saves nothing";

    int failures = 0;
    for (const char* call : kFailingCalls) {
        const int made = callsMade(dirs, c.trial.action, call);
        ASSERT_GE(made, 0) << "counting " << call;
        for (int n = 1; n <= made; ++n) {
            const fs::path dir = dirs.freshCopy("trial");
            const std::string inject =
                std::string("inject=") + call + ":error=" + c.error + ":when=" + std::to_string(n);
            const Outcome outcome = runPhase(c.trial.action, dir, {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                                                   std::string("trace=") + call, "-e", inject});
            ASSERT_EQ(outcome.status, 0) << "the game stopped when " << call << " #" << n << " failed";
            ++failures;
            ASSERT_EQ(runPhase("Restart", dir).status, 0) << "restart after " << call << " #" << n << " failed";
            const Saved left = readSaves(dir / "data");
            EXPECT_TRUE(left == dirs.before || left == dirs.after)
                << call << " #" << n << " failed with " << c.error << ": " << describe(left)
                << "\n  before: " << describe(dirs.before) << "\n  after: " << describe(dirs.after);
            if (HasFailure()) return;
        }
    }
    std::cout << c.name << ": " << failures << " failing calls\n";
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, WriteErrorTrials, testing::ValuesIn(kErrorTrialCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
