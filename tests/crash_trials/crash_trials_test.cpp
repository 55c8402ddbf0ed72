// Crash trials: the game is killed at the start of each rename, fsync, fdatasync, write and
// pwrite64 in turn (strace's fault injection) while it saves, then started again on what it
// left. Every file must parse, and every win must be wholly kept or wholly absent.
//
// The program runs itself: the DISABLED_ phases below are what each child process does in
// the trial directory named by BRIMBLE_TRIAL_DIR.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "flows/flow_support.h"
#include "game/menus/level_grid.h"
#include "trial_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace flowtest;
using namespace crash_trials;

fs::path trialDir() {
    const char* dir = std::getenv("BRIMBLE_TRIAL_DIR");
    return dir ? fs::path(dir) : fs::path();
}

harness::HeadlessGame::Options inTrialDir() {
    harness::HeadlessGame::Options options;
    options.dataDir = trialDir() / "data";
    options.tempDir = trialDir() / "tmp";
    return options;
}

void toTheMenu(harness::HeadlessGame& game) { game.wait(kFadeDoneMs); }

// From the menu: level 1 through its hint, then won by stacking; `thrownOff` pieces lost
// first make the win a poorer one.
void winLevelOne(harness::HeadlessGame& game, int thrownOff) {
    tapImage(game, "play.png");
    game.wait(kFadeDoneMs);
    const auto at = game::levelGrid::tileCentre(1);
    game.tap(at.x, at.y);
    game.wait(kFadeDoneMs);
    if (currentScene(game) == "level1Hint") {
        tapImage(game, "helpBack.png");
        game.wait(kFadeDoneMs);
    }
    tapImage(game, "tap-to-continue.png");
    game.wait(100);
    throwOffTheSide(game, thrownOff, 4500);
    stackBoxes(game, 5);
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "won"; }, 8000));
    game.wait(3000);  // the results screen counts up and its saves are done
}

// The phases a child runs. Preparing runs without faults; the action is the one killed.
TEST(CrashTrialPhase, DISABLED_FirstRun) {
    harness::HeadlessGame game(inTrialDir());
    toTheMenu(game);
}

TEST(CrashTrialPhase, DISABLED_Win) {
    harness::HeadlessGame game(inTrialDir());
    toTheMenu(game);
    winLevelOne(game, 3);
}

TEST(CrashTrialPhase, DISABLED_BetterWin) {
    harness::HeadlessGame game(inTrialDir());
    toTheMenu(game);
    winLevelOne(game, 0);
}

TEST(CrashTrialPhase, DISABLED_SettingToggle) {
    harness::HeadlessGame game(inTrialDir());
    toTheMenu(game);
    tapImage(game, "menuMusic.png");
    game.wait(500);
}

// From the menu: an endless run, ended by three pieces off the base; its results save it
// among the high scores.
TEST(CrashTrialPhase, DISABLED_EndlessRun) {
    harness::HeadlessGame game(inTrialDir());
    toTheMenu(game);
    tapImage(game, "endless.png");
    game.wait(kFadeDoneMs);
    tapImage(game, "endless-run.png");
    game.wait(kFadeDoneMs);
    throwOffTheSide(game, 3, 2500);
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "lost"; }, 8000));
    game.wait(1000);
}

// A restart on what was left: the game comes up on its menu.
TEST(CrashTrialPhase, DISABLED_Restart) {
    harness::HeadlessGame game(inTrialDir());
    toTheMenu(game);
    EXPECT_EQ(currentScene(game), "balance_menu");
}

const TrialCase kTrialCases[] = {
    // A restart on an empty directory is a first run again: the files must parse all the same.
    {"firstRun", {}, "FirstRun", false},
    {"win", {"FirstRun"}, "Win"},
    {"betterWin", {"Win"}, "BetterWin"},
    {"settingToggle", {"FirstRun"}, "SettingToggle"},
    {"endlessRun", {"FirstRun"}, "EndlessRun"},
    {"anotherEndlessRun", {"EndlessRun"}, "EndlessRun"},
};

const char* const kKillPoints[] = {"rename", "fsync", "fdatasync", "write", "pwrite64"};

class CrashTrials : public testing::TestWithParam<TrialCase> {};

TEST_P(CrashTrials, EveryKillLeavesFilesThatParseAndWinsWholeOrAbsent) {
    if (!straceIsInstalled()) GTEST_SKIP() << "strace is not installed";
    const TrialCase& c = GetParam();
    const TrialDirs dirs(c);
    ASSERT_FALSE(HasFailure());
    const Saved& before = dirs.before;
    const Saved& after = dirs.after;
    if (c.changesTheSaves) {
        ASSERT_NE(before, after) << c.name << " saves nothing";
    }
    ASSERT_EQ(after.levelOne.size(), 5u) << "the level records are seeded";

    int killPoints = 0;
    for (const char* call : kKillPoints) {
        for (int n = 1;; ++n) {
            const fs::path dir = dirs.freshCopy("trial");
            const std::string inject = std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(n);
            const Outcome outcome =
                runPhase(c.action, dir, {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                         std::string("trace=") + call, "-e", inject});
            if (outcome.status == 0) break;  // fewer than n such calls: every one has been a kill point
            ASSERT_EQ(outcome.status, 128 + SIGKILL) << call << " #" << n;
            ++killPoints;
            ASSERT_EQ(runPhase("Restart", dir).status, 0) << "restart after a kill at " << call << " #" << n;
            const Saved left = readSaves(dir / "data");
            EXPECT_TRUE(left == before || left == after)
                << "killed at " << call << " #" << n << ": " << describe(left) << "\n  before: " << describe(before)
                << "\n  after: " << describe(after);
            if (HasFailure()) return;
        }
    }
    RecordProperty("killPoints", killPoints);
    std::cout << c.name << ": " << killPoints << " kill points\n";
    EXPECT_GT(killPoints, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, CrashTrials, testing::ValuesIn(kTrialCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
