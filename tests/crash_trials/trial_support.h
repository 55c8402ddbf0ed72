#pragma once
// What every trial shares: a phase run as a child process (under strace when asked), the
// saves read back the way another tool would, and the saves a restart makes of the
// untouched directory and of the action done whole.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/storage/game_data.h"
#include "harness/headless_game.h"
#include "harness/temp_dir.h"

namespace crash_trials {

namespace fs = std::filesystem;
using nlohmann::json;

inline bool straceIsInstalled() { return std::system("command -v strace > /dev/null 2>&1") == 0; }

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
};

// `prefix`: the command the phase runs under (strace); `errFile`: where its stderr goes
// (else the test's own).
inline Outcome runPhase(const std::string& phase, const fs::path& dir, const std::vector<std::string>& prefix = {},
                        const fs::path& errFile = {}) {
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
        if (!errFile.empty()) freopen(errFile.c_str(), "w", stderr);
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
    std::vector<std::string> highScores;  // the endless runs' rows: kind, metres, pieces, seconds, date
    bool operator==(const Saved&) const = default;
};

inline std::string describe(const Saved& s) {
    std::string out = "progress " + std::to_string(s.progress) + ", musicMute " + std::to_string(s.musicMute) + ", level 1:";
    for (const auto& v : s.levelOne) out += " " + v;
    out += ", high scores:";
    for (const auto& v : s.highScores) out += " [" + v + "]";
    return out;
}

// Reads the saves the way another tool would, and checks that each file parses.
inline Saved readSaves(const fs::path& data) {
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
    if (sqlite3_prepare_v2(db, "SELECT kind, metres, pieces, seconds, date FROM endlessScores ORDER BY id", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < 5; ++i) row += std::string(i ? " " : "") + reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            saved.highScores.push_back(row);
        }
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

inline void PrintTo(const TrialCase& c, std::ostream* os) { *os << c.name; }


// A trial's directories: the prepared saves, and what a restart makes of them untouched
// (`before`) and after the action done whole (`after`).
class TrialDirs {
public:
    explicit TrialDirs(const TrialCase& c) {
        fs::create_directories(pristine() / "data");
        for (const auto& phase : c.prepare) {
            if (runPhase(phase, pristine()).status != 0) ADD_FAILURE() << "preparing " << phase << " failed";
        }
        fs::path dir = freshCopy("before");
        if (runPhase("Restart", dir).status != 0) ADD_FAILURE() << "the restart before failed";
        before = readSaves(dir / "data");
        dir = freshCopy("after");
        if (runPhase(c.action, dir).status != 0 || runPhase("Restart", dir).status != 0) {
            ADD_FAILURE() << c.name << " or the restart after it failed";
        }
        after = readSaves(dir / "data");
    }

    fs::path pristine() const { return temp_.path() / "pristine"; }
    // A copy of the prepared saves to run a trial in.
    fs::path freshCopy(const std::string& name) const {
        const fs::path dir = temp_.path() / name;
        fs::remove_all(dir);
        fs::copy(pristine(), dir, fs::copy_options::recursive);
        return dir;
    }

    Saved before, after;

private:
    harness::TempDir temp_;
};

}  // namespace crash_trials
