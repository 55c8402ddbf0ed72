// Saves as a crash, another tool or a hostile hand may leave them: FIFOs and directories in
// a save's place, symlinks, counters at their largest, numbers beyond any int, and the
// copy of a damaged file that must stay the user's bytes.
#include <climits>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/storage/game_data.h"
#include "game/storage/saved_state.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using game::SavedState;
using nlohmann::json;

// Fixture for starts of the game in one scratch directory. Every state() call builds a new
// SavedState, so what carries over from one call to the next is the directory's content and the
// shared ledger.
class HostileSaves : public testing::Test {
protected:
    game::SoundSettings startRun() { return state().prepareForRun({}); }
    // Every view of the directory in one run shares the run's ledger, as the game's do.
    SavedState state() { return SavedState(scratch.path(), nullptr, ledger); }
    // A fresh ledger stands for a new process: what the former run noted, such as having already
    // kept a damaged copy, no longer holds back the next start.
    void newRun() { ledger = std::make_shared<game::SaveLedger>(); }

    ScratchDir scratch;
    std::shared_ptr<game::SaveLedger> ledger = std::make_shared<game::SaveLedger>();
};

// The fixture derives from testing::Test, so the parameter comes in through WithParamInterface.
// Each test below runs once for each of the two save names.
class EntryInASavesPlace : public HostileSaves, public testing::WithParamInterface<const char*> {};

TEST_P(EntryInASavesPlace, AFifoIsMovedAsideWithoutBlocking) {
    const std::string name = GetParam();
    ASSERT_EQ(mkfifo((scratch / name).c_str(), 0600), 0);
    startRun();  // would wait for ever for a writer if the FIFO were opened for reading
    // symlink_status looks at the entry itself and opens nothing, so the check cannot block on a
    // FIFO either.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scratch / name)));
    // One save holds an object and the other an array; is_structured accepts both, so the same
    // check serves either name.
    EXPECT_TRUE(scratch.readJson(name).is_structured());
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(scratch / (name + ".damaged"))));
}

TEST_P(EntryInASavesPlace, ADirectoryIsMovedAsideWithWhatItHolds) {
    const std::string name = GetParam();
    fs::create_directory(scratch / name);
    // A file inside makes the directory non-empty, so the test can tell moving it whole from
    // deleting it and making an empty one.
    std::ofstream(scratch / name / "notes.txt") << "mine";
    startRun();
    EXPECT_TRUE(scratch.readJson(name).is_structured());
    EXPECT_EQ(scratch.readText(name + ".damaged/notes.txt"), "mine");
}

// Test names may hold letters and digits but no dot, so the file names are given without their
// extension.
INSTANTIATE_TEST_SUITE_P(Files, EntryInASavesPlace, testing::Values("gameData.txt", "levelInfo.txt"),
                         [](const auto& info) { return std::string(info.param) == "gameData.txt" ? "gameData" : "levelInfo"; });

TEST_F(HostileSaves, ACounterAtTheLargestIntStaysThere) {
    scratch.writeText("gameData.txt", R"({"gamePlayed":2147483647,"showAdCount":2147483647,"tableCreate":0})");
    // A start normally adds one to gamePlayed. Two starts at the limit show that the counter
    // neither wraps to a negative number nor gets repaired as if it were faulty.
    startRun();
    startRun();
    EXPECT_EQ(scratch.readJson("gameData.txt")["gamePlayed"], INT_MAX);
    EXPECT_FALSE(fs::exists(scratch / "gameData.txt.damaged")) << "a full counter is no damage";
    EXPECT_EQ(game::countedOnce(INT_MAX), INT_MAX);
    EXPECT_EQ(game::countedOnce(INT_MAX - 1), INT_MAX);
    EXPECT_EQ(game::countedOnce(0), 1);
}

TEST_F(HostileSaves, NumbersBeyondAnyIntAreRepairedBeforeTheyAreConverted) {
    // Each value fails in its own way: far too large either way, not whole, one above the largest
    // int as a double, the largest unsigned 64-bit number and the smallest signed one. Converting
    // an out-of-range double to int is undefined in C++, so the range must be checked before the
    // cast.
    const char* const texts[] = {R"({"musicMute":1e30})", R"({"musicMute":-1e30})", R"({"musicMute":1.5})",
                                 R"({"musicMute":2147483648.0})", R"({"musicMute":18446744073709551615})",
                                 R"({"musicMute":-9223372036854775808})"};
    for (const char* text : texts) {
        // Within one run the first damaged copy is kept, so without a new run per text the copy
        // would still hold the first text when the second is compared.
        newRun();
        scratch.writeText("gameData.txt", text);
        const game::SoundSettings settings = startRun();
        EXPECT_EQ(settings.musicMute, 0) << text;
        EXPECT_EQ(scratch.readJson("gameData.txt")["musicMute"], 0) << text;
        EXPECT_EQ(scratch.readText("gameData.txt.damaged"), text);
    }
    // A double passes if it is whole and fits: -2147483648.0 is exactly INT_MIN and still counts.
    // Infinity and NaN have no whole value and give nullopt.
    EXPECT_EQ(game::wholeNumber(json(2.0)), 2);
    EXPECT_EQ(game::wholeNumber(json(-2147483648.0)), INT_MIN);
    EXPECT_EQ(game::wholeNumber(json(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(game::wholeNumber(json(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
}

TEST_F(HostileSaves, TheDamagedCopyIsTheUsersBytesAndARepairLaterInTheRunKeepsIt) {
    // Three faults in one file: a counter that is text, bytes that are not valid UTF-8 and an end
    // cut inside a name. A copy written back out from parsed JSON could not match this, so the
    // comparison is on raw text.
    const std::string original = "{\"gamePlayed\":\"many\",\"soundMute\":1,\"note\":\"\xff\xfe\",\"skipC";
    scratch.writeText("gameData.txt", original);
    startRun();
    EXPECT_EQ(scratch.readText("gameData.txt.damaged"), original);

    // Damaged again within the same run: repaired, and the copy still holds the user's file.
    scratch.writeText("gameData.txt", R"({"gamePlayed":-4})");
    // An update repairs too, not just the start of a run: the negative counter is 1 afterwards,
    // though no startRun came in between.
    ASSERT_TRUE(state().updateGameData([](json& record) { record["rateUs"] = 1; }));
    EXPECT_EQ(scratch.readText("gameData.txt.damaged"), original);
    EXPECT_EQ(scratch.readJson("gameData.txt")["gamePlayed"], 1);

    // A later run that finds a new fault keeps what it found.
    newRun();
    // With a fresh ledger the new fault replaces the copy from the earlier run.
    scratch.writeText("gameData.txt", "not json");
    startRun();
    EXPECT_EQ(scratch.readText("gameData.txt.damaged"), "not json");
}

TEST_F(HostileSaves, ASymlinkedSaveIsWrittenAtItsTargetAndStaysALink) {
    fs::create_directory(scratch / "elsewhere");
    scratch.writeText("elsewhere/mine.txt", R"({"gamePlayed":4,"tableCreate":0})");
    // A relative target is resolved from the link's own directory, not from the working directory.
    // savedPlaceOf must give that joined path, since renaming a new file onto the link itself
    // would replace the link.
    fs::create_symlink("elsewhere/mine.txt", scratch / "gameData.txt");
    startRun();
    EXPECT_TRUE(fs::is_symlink(scratch / "gameData.txt"));
    EXPECT_EQ(scratch.readJson("elsewhere/mine.txt")["gamePlayed"], 5);
    EXPECT_EQ(engine::Storage::savedPlaceOf(scratch / "gameData.txt"), scratch / "elsewhere/mine.txt");
}

TEST_F(HostileSaves, ASaveThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    // The text is cut, so it needs a repair, but soundMute stands whole before the cut and must
    // still reach the returned settings.
    scratch.writeText("gameData.txt", R"({"gamePlayed":3,"soundMute":1,"skipC)");
    fs::create_directory(scratch / "gameData.txt.damaged");  // the copy's place is taken
    // A directory that holds something cannot be replaced by a rename. The user's bytes thus have
    // no place to go, and the damaged save may not be overwritten.
    std::ofstream(scratch / "gameData.txt.damaged" / "notes.txt") << "kept";
    testing::internal::CaptureStderr();
    const game::SoundSettings settings = startRun();
    EXPECT_FALSE(state().updateGameData([](json& record) { record["musicMute"] = 1; }));
    EXPECT_FALSE(state().updateGameData([](json& record) { record["musicMute"] = 0; }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.soundMute, 1);
    const std::string told = "cannot save " + (scratch / "gameData.txt").string();
    ASSERT_NE(err.find(told), std::string::npos) << err;
    // The first and the last match being the same means a single message, though the start and
    // both updates fail. Each uses a new SavedState, so the shared ledger must be what remembers
    // it.
    EXPECT_EQ(err.find(told), err.rfind(told)) << "told once: " << err;
}

TEST_F(HostileSaves, ALevelRecordBeyondTheGameUnlocksNothing) {
    startRun();
    state().ensureLevelRecordsTable();
    {
        game::LevelRecords records(scratch / "data.db");
        // Levels outside the game are accepted when written, as the true result shows; the bounds
        // are applied where the records are read.
        ASSERT_TRUE(records.recordWin(999, 1, {20, 500, 3}));
        ASSERT_TRUE(records.recordWin(-2, 1, {20, 500, 3}));
    }
    // With the file gone, the next run has to build the unlocked levels anew, with these two wins
    // present in the database. Neither may raise an entry above 0, and the first level alone stays
    // open.
    fs::remove(scratch / "levelInfo.txt");
    newRun();
    startRun();
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), json::parse(R"([{"level":0},{"level":0},{"level":0}])"));
    EXPECT_EQ(state().unlockedLevelCount(1), 1);
}

}  // namespace
