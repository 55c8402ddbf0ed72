// One game per data directory, with the real binary: while another process holds the
// directory's lock, a window game says the game is already running there and a headless
// run waits a little and then says the directory is in use, both exiting 1 and touching
// nothing in it (a temporary file there belongs to the live game and stays). A game that
// gets the lock sweeps the temporary files dead runs left. A replay without --data-dir
// plays in its own directory and needs no lock.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/platform/directory_lock.h"
#include "game/process/data_dir_lock.h"
#include "harness/headless_game.h"
#include "shell_test_support.h"

namespace {

using namespace std::chrono_literals;

using shelltest::kNoDisplay;
// What an atomic write leaves beside its target until its rename.
constexpr const char* kUnrenamedSave = ".gameData.txt.tmp.Ab12Cd";

class DataDirLock : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = harness::writeTestSettings(temp_.path() / "links.json");
        std::filesystem::create_directories(data_);
        std::ofstream(data_ / kUnrenamedSave) << "{\"half\": \"written\"}";
    }
    std::unique_ptr<engine::DirectoryLock> holdDirectory(const std::filesystem::path& dir) {
        auto lock = std::make_unique<engine::DirectoryLock>(dir, game::kDataDirLockFile);
        EXPECT_EQ(lock->outcome(), engine::DirectoryLock::Outcome::held);
        return lock;
    }
    std::vector<std::string> headless(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--data-dir", data_.string(), "--temp-dir",
                                      (temp_.path() / "tmp").string(), "--settings", settings_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string inUseLine(const std::filesystem::path& dir) const {
        return "brimble: the data directory " + dir.string() +
               " is in use by another running game (waited 2 s); run again when it has ended\n";
    }
    harness::TempDir temp_;
    std::filesystem::path data_ = temp_.path() / "data";
    std::filesystem::path settings_;
};

TEST_F(DataDirLock, AHeadlessRunOnAHeldDirectoryWaitsThenSaysSoAndLeavesTheLiveGamesFiles) {
    const auto other = holdDirectory(data_);
    const auto start = std::chrono::steady_clock::now();
    const auto r = harness::runBrimble(headless({"--script", "-"}), "wait 100\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, game::kHeadlessLockWait);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, inUseLine(data_));
    EXPECT_EQ(harness::namesIn(data_), (std::vector<std::string>{kUnrenamedSave, game::kDataDirLockFile}));
}

TEST_F(DataDirLock, AHeadlessRunStartsWhenTheOtherGameEndsWithinItsWaitAndSweepsWhatDeadRunsLeft) {
    auto other = holdDirectory(data_);
    std::thread otherEnds([&other] {
        std::this_thread::sleep_for(300ms);
        other.reset();
    });
    const auto r = harness::runBrimble(headless({"--script", "-"}), "wait 100\n");
    otherEnds.join();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data_ / kUnrenamedSave));
    EXPECT_TRUE(std::filesystem::exists(data_ / game::kDataDirLockFile));
}

TEST_F(DataDirLock, AWindowGameOnAHeldDirectorySaysTheGameIsRunningThereBeforeAnyWindow) {
    const std::filesystem::path xdg = temp_.path() / "xdg";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::filesystem::path dir;
    } cases[] = {
        {"--data-dir", {"--data-dir", data_.string()}, data_},
        {"the player's own", {}, xdg / "brimble"},
    };
    for (const auto& c : cases) {
        const auto other = holdDirectory(c.dir);
        auto env = kNoDisplay;
        env.emplace_back("XDG_DATA_HOME", xdg.string());
        std::vector<std::string> args{"--settings", settings_.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = harness::runBrimble(args, "", env);
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "brimble: the game is already running on the data directory " + c.dir.string() + "\n")
            << c.name;
    }
    EXPECT_TRUE(std::filesystem::exists(data_ / kUnrenamedSave));
}

TEST_F(DataDirLock, AReplayPlaysInItsOwnDirectoryWhileThePlayersIsHeldButNotIntoAHeldDataDir) {
    const std::filesystem::path recording = BRIMBLE_SOURCE_DIR "/tests/recordings/corpus/level-01-won.replay";
    const std::filesystem::path xdg = temp_.path() / "xdg";
    const auto player = holdDirectory(xdg / "brimble");
    const std::vector<std::pair<std::string, std::string>> env{{"XDG_DATA_HOME", xdg.string()}};
    const auto own = harness::runBrimble({"--headless", "--script", recording.string()}, "", env);
    EXPECT_EQ(own.exitCode, 0) << own.err;

    const auto other = holdDirectory(data_);
    const auto intoHeld = harness::runBrimble({"--headless", "--script", recording.string(), "--data-dir", data_.string()},
                                              "", env);
    EXPECT_EQ(intoHeld.exitCode, 1) << intoHeld.err;
    EXPECT_EQ(intoHeld.err, inUseLine(data_));
}

}  // namespace
