// Crash trials: the game is killed at the start of each rename, fsync, fdatasync, write and
// pwrite64 in turn (strace's fault injection) while it saves, then started again on what it
// left. Every file must parse, and every win must be wholly kept or wholly absent.
//
// The program runs itself: the DISABLED_ phases below are what each child process does in
// the trial directory named by BRIMBLE_TRIAL_DIR.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "flows/flow_support.h"
#include "game/menus/level_grid.h"
#include "game/storage/game_data.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace flowtest;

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

// A restart on what was left: the game comes up on its menu.
TEST(CrashTrialPhase, DISABLED_Restart) {
    harness::HeadlessGame game(inTrialDir());
    toTheMenu(game);
    EXPECT_EQ(currentScene(game), "balance_menu");
}

// ---- the trials ----

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
};

Outcome runPhase(const std::string& phase, const fs::path& dir, const std::vector<std::string>& prefix = {}) {
    std::vector<std::string> args = prefix;
    args.push_back(fs::read_symlink("/proc/self/exe").string());
    args.push_back("--gtest_also_run_disabled_tests");
    args.push_back("--gtest_filter=CrashTrialPhase.DISABLED_" + phase);
    args.push_back("--gtest_brief=1");
    const pid_t child = fork();
    if (child == 0) {
        setenv("BRIMBLE_TRIAL_DIR", dir.c_str(), 1);
        if (!prefix.empty()) {
            // The leak check cannot run under a tracer; in a sanitizer build every other check still does.
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
        }
        freopen("/dev/null", "w", stdout);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// What the saves hold, reduced to what must be whole: level 1's record and the progress.
struct Saved {
    std::vector<std::string> levelOne;  // levelTime, levelBestTime, levelScore, levelBestScore, totalStar
    int progress = -1;
    int musicMute = -1;
    bool operator==(const Saved&) const = default;
};

std::string describe(const Saved& s) {
    std::string out = "progress " + std::to_string(s.progress) + ", musicMute " + std::to_string(s.musicMute) + ", level 1:";
    for (const auto& v : s.levelOne) out += " " + v;
    return out;
}

// Reads the saves the way another tool would, and checks that each file parses.
Saved readSaves(const fs::path& data) {
    Saved saved;
    const json record = json::parse(harness::readFile(data / game::kGameDataFile), nullptr, false);
    EXPECT_TRUE(record.is_object()) << "gameData.txt does not parse";
    if (record.is_object()) saved.musicMute = record.value("musicMute", -1);
    const json progress = json::parse(harness::readFile(data / game::kLevelInfoFile), nullptr, false);
    EXPECT_TRUE(progress.is_array() && progress.size() == 3) << "levelInfo.txt does not parse";
    if (progress.is_array() && !progress.empty()) saved.progress = progress[0].value("level", -1);

    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((data / game::kLevelRecordsFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    }
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db,
                           "SELECT levelTime, levelBestTime, levelScore, levelBestScore, totalStar FROM "
                           "levelInformation1 WHERE levelNo = 1 AND gameMode = 1",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < 5; ++i) saved.levelOne.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return saved;
}

struct TrialCase {
    const char* name;
    std::vector<std::string> prepare;  // phases run without faults first
    const char* action;                // the phase that is killed
    bool changesTheSaves = true;       // false: a restart makes the same saves as the action
};

void PrintTo(const TrialCase& c, std::ostream* os) { *os << c.name; }

const TrialCase kTrialCases[] = {
    // A restart on an empty directory is a first run again: the files must parse all the same.
    {"firstRun", {}, "FirstRun", false},
    {"win", {"FirstRun"}, "Win"},
    {"betterWin", {"Win"}, "BetterWin"},
    {"settingToggle", {"FirstRun"}, "SettingToggle"},
};

const char* const kKillPoints[] = {"rename", "fsync", "fdatasync", "write", "pwrite64"};

class CrashTrials : public testing::TestWithParam<TrialCase> {};

TEST_P(CrashTrials, EveryKillLeavesFilesThatParseAndWinsWholeOrAbsent) {
    if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const TrialCase& c = GetParam();
    harness::TempDir temp;
    const fs::path pristine = temp.path() / "pristine";
    fs::create_directories(pristine / "data");
    for (const auto& phase : c.prepare) ASSERT_EQ(runPhase(phase, pristine).status, 0) << phase;

    const auto freshCopy = [&](const std::string& name) {
        const fs::path dir = temp.path() / name;
        fs::remove_all(dir);
        fs::copy(pristine, dir, fs::copy_options::recursive);
        return dir;
    };
    // Before: what a restart makes of the saves untouched; after: of the action done whole.
    fs::path dir = freshCopy("before");
    ASSERT_EQ(runPhase("Restart", dir).status, 0);
    const Saved before = readSaves(dir / "data");
    dir = freshCopy("after");
    ASSERT_EQ(runPhase(c.action, dir).status, 0);
    ASSERT_EQ(runPhase("Restart", dir).status, 0);
    const Saved after = readSaves(dir / "data");
    if (c.changesTheSaves) {
        ASSERT_NE(before, after) << c.name << " saves nothing";
    }
    ASSERT_EQ(after.levelOne.size(), 5u) << "the level records are seeded";

    int killPoints = 0;
    for (const char* call : kKillPoints) {
        for (int n = 1;; ++n) {
            dir = freshCopy("trial");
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
