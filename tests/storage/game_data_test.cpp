// The two game-data files: first and later runs, progress, the re-reading writer, and
// every kind of damaged or missing file.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "crash_loop.h"
#include "game/storage/file_limits.h"
#include "game/storage/game_data.h"
#include "game/storage/saved_state.h"
#include "scratch_dir.h"
#include "unwritable_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using game::SavedState;
using nlohmann::json;

// Follows the saved files through first runs, later runs, wins, damage, crashes and disks that
// refuse writes. A run reads or repairs gameData.txt and levelInfo.txt, hands the sound settings
// back to the session, then makes sure that the level-records table exists. A win goes into the
// level records first and the progress file second, so the records can be used to rebuild progress
// that was lost. The fixture's state object lives beside the short-lived ones that each run
// creates on the same directory, so the tests also show that a change made through one is seen by
// the others.
const json kFirstRunGameData = json::parse(R"({"skipCond":[0,0,0,0,0,0],"skipCount":3,"highScore":0,
    "gamePlayed":1,"fbCount":0,"tableCreate":1,"musicMute":0,"soundMute":0,"showAdCount":0})");
// Three records, of which these tests raise only the first.
const json kFirstRunProgress = json::parse(R"([{"level":0},{"level":0},{"level":0}])");

// Each inner pair of a string and a value becomes a JSON object, so progressWith(5) is
// [{"level":5},{"level":0},{"level":0}].
json progressWith(int level) { return json::array({{{"level", level}}, {{"level", 0}}, {{"level", 0}}}); }

// The session values the saves concern, as the shell hands them over (game mode 1).
struct SessionState {
    int soundMute = 0;
    int musicMute = 0;
    int currentLevel = 0;
};

SessionState menuSession() { return {}; }

// The state is taken by value, so a test can pass a temporary as well as its own object.
void prepareRun(SavedState state, SessionState& session) {
    // The session's current values go in and the resulting ones replace them. When nothing can be
    // read, what went in comes back, so a toggle set earlier is not lost.
    const game::SoundSettings settings = state.prepareForRun({session.soundMute, session.musicMute});
    session.soundMute = settings.soundMute;
    session.musicMute = settings.musicMute;
}

void recordProgress(SavedState& state, const SessionState& session) {
    state.recordLevelProgress(session.currentLevel, 1, 1);
}

class GameDataTest : public testing::Test {
protected:
    // One run of the game's first menu build: the files, then the level-records table.
    SessionState startRun() {
        // The order matters: the record is prepared first because it carries tableCreate, which is
        // 1 on a first run and turns 0 once the table has been made. New state objects stand in
        // for a restarted program.
        SessionState session = menuSession();
        prepareRun(SavedState(scratch.path()), session);
        SavedState(scratch.path()).ensureLevelRecordsTable();
        return session;
    }
    // Saves in the order of a real win: the level record first, then the progress file. A crash
    // between the two leaves the records ahead, a case that the rebuild tests cover.
    void winLevel(int level) {
        SessionState session = menuSession();
        session.currentLevel = level;
        state.records().recordWinTime(level, 1, 30);
        recordProgress(state, session);
    }
    // One more than the highest level won, up to 15: 0 won gives 1 and 14 or 15 won gives 15.
    int unlocked() { return state.unlockedLevelCount(1); }

    // Must be declared before the state, whose initializer uses its path. Members are destroyed in
    // reverse order, so the state goes before the directory does.
    ScratchDir scratch;
    SavedState state{scratch.path()};
};

TEST_F(GameDataTest, FirstRunWritesBothFilesAndSeedsTheTable) {
    const SessionState session = startRun();
    json expected = kFirstRunGameData;
    // The record is written with 1 and changed to 0 when the table is seeded, so the finished run
    // differs from the initial record in this one member.
    expected["tableCreate"] = 0;
    EXPECT_EQ(scratch.readJson("gameData.txt"), expected);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), kFirstRunProgress);
    EXPECT_EQ(session.soundMute, 0);
    EXPECT_EQ(session.musicMute, 0);
    EXPECT_TRUE(state.records().isSeeded());
    // The first level is open before anything has been won.
    EXPECT_EQ(unlocked(), 1);
    EXPECT_FALSE(fs::exists(scratch / "gameData.txt.damaged"));
}

TEST_F(GameDataTest, LaterRunsCountThemselvesAndRestoreTheSettings) {
    startRun();
    // Stands for toggles used during the first run; the next run must bring both values back into
    // a session that starts with zeros.
    ASSERT_TRUE(state.updateGameData([](json& record) {
        record["soundMute"] = 1;
        record["musicMute"] = 2;
    }));
    const SessionState second = startRun();
    EXPECT_EQ(second.soundMute, 1);
    EXPECT_EQ(second.musicMute, 2);
    EXPECT_EQ(scratch.readJson("gameData.txt")["gamePlayed"], 2);
    startRun();
    EXPECT_EQ(scratch.readJson("gameData.txt")["gamePlayed"], 3);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), kFirstRunProgress);
    // Running the table step again on later starts adds no score.
    EXPECT_EQ(state.records().totalScore(), 0);
}

// Having no gameData.txt makes this a first run, but that alone must not reset progress that is
// already stored.
TEST_F(GameDataTest, FirstRunKeepsAProgressFileThatIsAlreadyThere) {
    scratch.writeText("levelInfo.txt", progressWith(4).dump());
    startRun();
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(4));
}

struct ProgressCase {
    const char* name;
    int stored;
    int won;
    int expected;
};

// Makes a failure print the case's name instead of the struct's bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

const ProgressCase kProgressCases[] = {
    {"lowerWinLeavesIt", 5, 3, 5},
    {"equalWinKeepsIt", 5, 5, 5},
    {"nextWinRaisesIt", 5, 6, 6},
    {"firstWin", 0, 1, 1},
    {"lastLevel", 14, 15, 15},
};

// GameDataTest already derives from testing::Test, so the parameter is added through the interface
// class; TestWithParam would bring in a second Test base.
class Progress : public GameDataTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, OnlyGrows) {
    const ProgressCase& c = GetParam();
    startRun();
    scratch.writeText("levelInfo.txt", progressWith(c.stored).dump());
    // The raw text is kept as well as the parsed value, because a rewrite with the same content
    // could still change the bytes.
    const std::string before = scratch.readText("levelInfo.txt");
    winLevel(c.won);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(c.expected));
    if (c.won < c.stored) {
        EXPECT_EQ(scratch.readText("levelInfo.txt"), before) << "a lower win writes nothing";
    }
    // With 5 stored and 3 won, progress stays at 5 and 6 levels are open. With 15 won the sum
    // would be 16, which is held at 15.
    EXPECT_EQ(unlocked(), std::min(c.expected + 1, 15));
}

INSTANTIATE_TEST_SUITE_P(Cases, Progress, testing::ValuesIn(kProgressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, WinningThreeThenSixAfterFive) {
    startRun();
    scratch.writeText("levelInfo.txt", progressWith(5).dump());
    winLevel(3);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(5));
    winLevel(6);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(6));
    EXPECT_EQ(unlocked(), 7);
}

TEST_F(GameDataTest, AllFifteenWonOpensAllFifteen) {
    startRun();
    for (int level = 1; level <= 15; ++level) {
        // Checked before each win, so every level opens exactly when the one before it has been
        // won.
        EXPECT_EQ(unlocked(), level);
        winLevel(level);
    }
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(15));
    EXPECT_EQ(unlocked(), 15);
}

TEST_F(GameDataTest, AWriterThatReReadsKeepsWhatAnotherWriterStored) {
    startRun();
    // Both objects exist before either one writes. If updates worked from a copy read earlier, the
    // second would wipe out rateUs.
    SavedState menuButton(scratch.path());
    SavedState musicToggle(scratch.path());
    ASSERT_TRUE(menuButton.updateGameData([](json& record) { record["rateUs"] = 1; }));
    ASSERT_TRUE(musicToggle.updateGameData([](json& record) { record["musicMute"] = 1; }));
    const json record = scratch.readJson("gameData.txt");
    EXPECT_EQ(record["rateUs"], 1);
    EXPECT_EQ(record["musicMute"], 1);
    EXPECT_EQ(record["gamePlayed"], 1);
    EXPECT_EQ(record["tableCreate"], 0);
}

TEST_F(GameDataTest, AChangeThatMisreadsTheRecordWritesNothing) {
    startRun();
    const std::string before = scratch.readText("gameData.txt");
    // at() throws for a missing member. The update must catch that, report false and leave the
    // file's bytes alone, even though the change had begun.
    EXPECT_FALSE(state.updateGameData([](json& record) { record["skipCond"] = record.at("noSuchMember"); }));
    EXPECT_EQ(scratch.readText("gameData.txt"), before);
}

TEST_F(GameDataTest, ReadAndWriteOfAnyFile) {
    EXPECT_EQ(state.read("gameData.txt"), std::nullopt);
    // The escaped bytes are the UTF-8 form of an accented e and must come back unchanged.
    ASSERT_TRUE(state.write("other.txt", json{{"text", "caf\xc3\xa9"}, {"list", {1, 2}}}));
    EXPECT_EQ(state.read("other.txt"), (json{{"text", "caf\xc3\xa9"}, {"list", {1, 2}}}));
    // A string that is not UTF-8 is still saved, with the bad bytes replaced.
    ASSERT_TRUE(state.write("other.txt", json{{"text", "bad \xff byte"}}));
    EXPECT_TRUE(state.read("other.txt").has_value());
    // A file that breaks off in the middle reads as no value, just like a missing one.
    scratch.writeText("broken.txt", "{\"a\":");
    EXPECT_EQ(state.read("broken.txt"), std::nullopt);
}

// Each case gives the damaged text, the settings and run count expected after the repair, and
// whether a copy of the original must remain.
struct DamagedGameDataCase {
    const char* name;
    const char* text;
    int soundMute, musicMute, gamePlayed;
    const char* alsoKept;  // JSON object of members that must survive, besides the above
    bool keepsCopy;        // the original is kept beside the repaired file
};

// Shows only the name in failure messages, since the texts themselves may be unreadable.
void PrintTo(const DamagedGameDataCase& c, std::ostream* os) { *os << c.name; }

// The run being prepared is counted too. An unreadable count falls back to 1 and becomes 2, while
// the cut-short record still gives up its 7 and becomes 8. In wrongTypes, true and 9 are not
// accepted as settings and fall back to 0, while the sound members beside them survive. Missing
// members, unknown members and whole numbers written as 4.0 are not treated as damage, so no copy
// is kept for them.
const DamagedGameDataCase kDamagedGameDataCases[] = {
    {"notJson", "this is not JSON", 0, 0, 2, "{}", true},
    {"emptyFile", "", 0, 0, 2, "{}", true},
    {"notAnObject", "[1,2,3]", 0, 0, 2, "{}", true},
    {"cutShort", R"({"gamePlayed":7,"soundMute":1,"musicMute":2,"rateUs":1,"showAdCount":4,"skipCond":[0,0)", 1, 2, 8,
     R"({"rateUs":1,"showAdCount":4,"skipCond":[0,0,0,0,0,0]})", true},
    {"wrongTypes", R"({"gamePlayed":"many","soundMute":true,"musicMute":9,"showAdCount":3,"skipCond":"x","rateUs":1})",
     0, 0, 2, R"({"showAdCount":3,"rateUs":1,"skipCond":[0,0,0,0,0,0]})", true},
    {"membersMissing", R"({"gamePlayed":3,"soundMute":1})", 1, 0, 4, R"({"skipCount":3,"showAdCount":0})", false},
    {"wholeNumbersAsFloats", R"({"gamePlayed":4.0,"soundMute":1.0,"musicMute":1,"tableCreate":0})", 1, 1, 5,
     R"({"tableCreate":0})", false},
    {"unknownMembersKept", R"({"gamePlayed":2,"futureSetting":"on","rateUs":1})", 0, 0, 3,
     R"({"futureSetting":"on","rateUs":1})", false},
};

class DamagedGameData : public GameDataTest, public testing::WithParamInterface<DamagedGameDataCase> {};

TEST_P(DamagedGameData, IsRepairedKeepingWhatCanBeRead) {
    const DamagedGameDataCase& c = GetParam();
    scratch.writeText("gameData.txt", c.text);
    // A progress of its own lets the test show that repairing one file does not reset the other.
    scratch.writeText("levelInfo.txt", progressWith(2).dump());

    SessionState session = menuSession();
    prepareRun(state, session);
    EXPECT_EQ(session.soundMute, c.soundMute);
    EXPECT_EQ(session.musicMute, c.musicMute);

    const json record = scratch.readJson("gameData.txt");
    ASSERT_TRUE(record.is_object()) << scratch.readText("gameData.txt");
    EXPECT_EQ(record["gamePlayed"], c.gamePlayed);
    EXPECT_EQ(record["soundMute"], c.soundMute);
    EXPECT_EQ(record["musicMute"], c.musicMute);
    const json alsoKept = json::parse(c.alsoKept);
    for (const auto& [member, value] : alsoKept.items()) EXPECT_EQ(record[member], value) << member;
    // The types are compared as well as the names. The JSON library gives 1.0 another type than 1,
    // so whole numbers stored as floats must have been written back as integers.
    for (const auto& [member, value] : kFirstRunGameData.items()) {
        EXPECT_TRUE(record.contains(member)) << member;
        EXPECT_EQ(record[member].type(), value.type()) << member;
    }
    EXPECT_EQ(fs::exists(scratch / "gameData.txt.damaged"), c.keepsCopy);
    if (c.keepsCopy) {
        // The copy holds the original bytes, not a repaired form of them.
        EXPECT_EQ(scratch.readText("gameData.txt.damaged"), c.text);
    }
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(2)) << "progress is untouched";

    // The damaged record lost tableCreate or not: either way the table ends up seeded once.
    EXPECT_TRUE(state.ensureLevelRecordsTable());
    EXPECT_TRUE(state.records().isSeeded());
    EXPECT_EQ(scratch.readJson("gameData.txt")["tableCreate"], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedGameData, testing::ValuesIn(kDamagedGameDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, ADamagedFileThatCannotBeKeptAsideIsNotWrittenOver) {
    // Breaks off inside a member name, so the file counts as damaged although its first members
    // can still be read.
    const std::string damaged = R"({"gamePlayed":6,"soundMute":1,"rateUs":1,"skipC)";
    scratch.writeText("gameData.txt", damaged);
    scratch.writeText("levelInfo.txt", progressWith(2).dump());
    fs::create_directory(scratch / "gameData.txt.damaged");  // the copy's place is taken
    // A directory that is not empty cannot be replaced by renaming a file onto it, so the copy has
    // to fail.
    std::ofstream(scratch / "gameData.txt.damaged" / "notes.txt") << "kept";

    SessionState session = menuSession();
    prepareRun(state, session);
    EXPECT_EQ(session.soundMute, 1) << "what can be read is still used";
    // Writing would destroy the only copy of the damaged record, so the update is refused even
    // though the folder itself is writable.
    EXPECT_FALSE(state.updateGameData([](json& record) { record["musicMute"] = 1; }));
    EXPECT_EQ(scratch.readText("gameData.txt"), damaged);
    EXPECT_EQ(scratch.readText("gameData.txt.damaged/notes.txt"), "kept");
}

TEST_F(GameDataTest, LostTableCreateReseedsWithoutTouchingRecords) {
    startRun();
    winLevel(4);
    state.records().recordScoreAndStars(4, 1, 3300, 2);
    // The cut-off text has lost tableCreate, so the repaired record asks for the table again.
    // Seeding must then leave the rows that exist alone.
    scratch.writeText("gameData.txt", "{\"gamePlayed\":5,");
    startRun();
    EXPECT_EQ(state.records().bestScore(4, 1), 3300);
    // Only level 4 has a score, so the total equals its 3300; a wiped or doubled row would change
    // it.
    EXPECT_EQ(state.records().totalScore(), 3300);
    EXPECT_TRUE(state.records().isSeeded());
    // The readable count of 5 plus the new run.
    EXPECT_EQ(scratch.readJson("gameData.txt")["gamePlayed"], 6);
}

TEST_F(GameDataTest, ADeletedDatabaseIsMadeAgainAtTheNextMenuBuild) {
    startRun();
    state = SavedState(scratch.path());  // drop the open connection before the file goes
    // gameData.txt still says that the table was made, so the next run must look at the database
    // itself and not trust that member alone.
    fs::remove(scratch / "data.db");
    startRun();
    // A new object reads the table from the file rather than through the fixture's connection.
    EXPECT_TRUE(SavedState(scratch.path()).records().isSeeded());
}

// A null text means the file is absent, which differs from a damaged file: there is nothing to
// copy aside.
struct DamagedProgressCase {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* expected;
    bool keepsCopy;
};

// Prints the name alone; the text may be null or hold unprintable bytes.
void PrintTo(const DamagedProgressCase& c, std::ostream* os) { *os << c.name; }

// The level records hold wins of levels 1 to 7 in every case.
const DamagedProgressCase kDamagedProgressCases[] = {
    {"missing", nullptr, R"([{"level":7},{"level":0},{"level":0}])", false},
    {"notJson", "\x89PNG garbage", R"([{"level":7},{"level":0},{"level":0}])", true},
    {"notAnArray", R"({"level":3})", R"([{"level":7},{"level":0},{"level":0}])", true},
    {"wrongType", R"([{"level":"seven"},{"level":0},{"level":0}])", R"([{"level":7},{"level":0},{"level":0}])", true},
    {"outOfRange", R"([{"level":99},{"level":0},{"level":0}])", R"([{"level":7},{"level":0},{"level":0}])", true},
    // The records it keeps are still raised to the wins the level records hold.
    {"tooShortKeepsItsRecord", R"([{"level":2}])", R"([{"level":7},{"level":0},{"level":0}])", true},
    {"cutShortKeepsNothing", R"([{"level":5},{"lev)", R"([{"level":7},{"level":0},{"level":0}])", true},
    // A crash between the win's two saves: the level records have it, this file not yet.
    {"validFileBehindTheRecordsIsRaised", R"([{"level":3},{"level":0},{"level":0}])",
     R"([{"level":7},{"level":0},{"level":0}])", false},
    {"validFileAheadOfTheRecordsIsTrusted", R"([{"level":9},{"level":0},{"level":2}])",
     R"([{"level":9},{"level":0},{"level":2}])", false},
};

class DamagedProgress : public GameDataTest, public testing::WithParamInterface<DamagedProgressCase> {};

TEST_P(DamagedProgress, IsRebuiltFromTheLevelRecords) {
    const DamagedProgressCase& c = GetParam();
    startRun();
    // Puts seven wins into the level records, which is where the expected 7 comes from when the
    // file is unusable or behind.
    for (int level = 1; level <= 7; ++level) winLevel(level);
    // Removes the progress those wins wrote, so that the missing case really starts without a
    // file.
    fs::remove(scratch / "levelInfo.txt");
    if (c.text) scratch.writeText("levelInfo.txt", c.text);

    // The level selection already sees the repaired progress, before anything is written.
    const json expected = json::parse(c.expected);
    // Reading repairs the value in memory first: a lost file with seven recorded wins opens 8
    // levels, and a valid file at 9 opens 10.
    EXPECT_EQ(unlocked(), expected[0]["level"].get<int>() + 1);

    // The next run writes the repaired progress to disk and, for a damaged file, puts the original
    // aside.
    startRun();
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), expected);
    EXPECT_EQ(fs::exists(scratch / "levelInfo.txt.damaged"), c.keepsCopy);
    if (c.keepsCopy) {
        EXPECT_EQ(scratch.readText("levelInfo.txt.damaged"), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProgress, testing::ValuesIn(kDamagedProgressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, AWinOverADamagedProgressFileKeepsTheHigherProgress) {
    startRun();
    for (int level = 1; level <= 7; ++level) winLevel(level);
    scratch.writeText("levelInfo.txt", "[{\"level\":");
    // A win of level 3 must not become the new progress just because the file is broken: the level
    // records still hold 7.
    winLevel(3);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(7));
    // After the repair a higher win raises progress as usual, from 7 to 8.
    winLevel(8);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), progressWith(8));
}

TEST_F(GameDataTest, KilledWritersNeverLeaveAFileThatDoesNotParse) {
    startRun();
    // The count left by the first run; it carries over from round to round as the lowest value
    // still acceptable.
    int lastCount = 1;
    brimble_test::killWritersAtRandomMoments(
        30, 20000,
        [&] {
            // Created in the child, so the writer does not work through the parent's object and
            // its open connection.
            SavedState writer(scratch.path());
            SessionState session = menuSession();
            for (int i = 0;; ++i) {
                writer.updateGameData([](json& record) { record["gamePlayed"] = record["gamePlayed"].get<int>() + 1; });
                // Runs through levels 1 to 15 again and again. Progress never falls, so only
                // levels above the stored one change the file.
                session.currentLevel = 1 + i % 15;
                recordProgress(writer, session);
            }
        },
        [&](int round) {
            const auto record = state.read("gameData.txt");
            const auto progress = state.read("levelInfo.txt");
            // A file that does not parse reads as no value, so this catches both a missing and a
            // half-written one.
            ASSERT_TRUE(record && progress) << "round " << round;
            const int count = (*record)["gamePlayed"].get<int>();
            // Equal is allowed because a child may be killed before its first update. A smaller
            // count would mean that a stored update was undone.
            EXPECT_GE(count, lastCount) << "round " << round << ": a counted run was lost";
            lastCount = count;
            EXPECT_EQ(progress->size(), 3u);
            EXPECT_EQ((*record)["tableCreate"], 0);
        });
    // Guards against a test that passes only because each child was killed too early.
    EXPECT_GT(lastCount, 1) << "the writers never got to write";
    EXPECT_FALSE(fs::exists(scratch / "gameData.txt.damaged"));
}

class UnwritableDocuments : public testing::TestWithParam<brimble_test::UnwritableDirCase> {};

TEST_P(UnwritableDocuments, TheGameGoesOnWithItsSessionValues) {
    ScratchDir scratch;
    // Holds no value when the directory could not be closed to this process, and the case is then
    // skipped.
    const auto dir = GetParam().make(scratch);
    if (!dir) GTEST_SKIP() << "this process can write into a closed directory (root); the other cases cover it";
    brimble_test::runCase(GetParam(), [&] {
        SavedState state(*dir);
        SessionState session = menuSession();
        // A value other than the default, so the check at the end can tell a kept session from one
        // reset to zeros.
        session.soundMute = 1;  // set by a toggle earlier in the run
        session.currentLevel = 4;

        prepareRun(state, session);
        EXPECT_FALSE(state.ensureLevelRecordsTable());
        EXPECT_FALSE(state.updateGameData([](json& record) { record["musicMute"] = 1; }));
        // Returns nothing to check; it only has to come back without throwing when the win cannot
        // be stored.
        recordProgress(state, session);
        // Nothing could be stored, so the session's level 4 opens no more than the first level.
        EXPECT_EQ(state.unlockedLevelCount(1), 1);
        EXPECT_FALSE(state.write("gameData.txt", json{{"gamePlayed", 9}, {"musicMute", 1}, {"soundMute", 1}}));
        EXPECT_EQ(state.read("gameData.txt"), std::nullopt);
        EXPECT_EQ(state.read("levelInfo.txt"), std::nullopt);
        // With no record to read, preparing the run gave the session its own values back.
        EXPECT_EQ(session.soundMute, 1);
        EXPECT_EQ(session.musicMute, 0);
        // Asking for a time when the records could not be made gives 0 instead of failing.
        EXPECT_EQ(state.records().timeOfLevel(1, 1), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwritableDocuments, testing::ValuesIn(brimble_test::kUnwritableDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, AFirstRunOnAFullDiskIsDoneAgainOnceThereIsRoom) {
    // The writes of this run are expected to fail; nothing it does may stop the next run from
    // being a complete first run.
    brimble_test::runOnAFullDisk([&] { startRun(); });
    startRun();
    // The record must match a first run exactly: gamePlayed is 1 and not 2, because the attempt on
    // the full disk left no count.
    json expected = kFirstRunGameData;
    expected["tableCreate"] = 0;
    EXPECT_EQ(scratch.readJson("gameData.txt"), expected);
    EXPECT_EQ(scratch.readJson("levelInfo.txt"), kFirstRunProgress);
    EXPECT_TRUE(state.records().isSeeded());
    // A real win shows that the records accept new rows and did not just report being seeded.
    winLevel(1);
    EXPECT_EQ(state.records().timeOfLevel(1, 1), 30);
}

// A documents directory holding the saves of earlier runs (musicMute 1 stored) that can no
// longer be written.
class UnwritableDocumentsWithSaves : public testing::Test {
protected:
    // Builds a normal first run while the directory can still be written, then keeps the exact
    // bytes of its record for comparison.
    void SetUp() override {
        fs::create_directory(dir);
        SavedState state(dir);
        SessionState session = menuSession();
        prepareRun(state, session);
        state.ensureLevelRecordsTable();
        ASSERT_TRUE(state.updateGameData([](json& record) { record["musicMute"] = 1; }));
        before = *engine::Storage::readFile(dir / "gameData.txt", game::kSaveFileLimit);
    }

    // Shared by both ways of refusing writes, and called once the directory or disk has stopped
    // accepting them.
    void expectSettingsReadAndFilesKept() {
        SavedState state(dir);
        SessionState session = menuSession();
        prepareRun(state, session);
        // The new session starts with 0, so the 1 can only have come from the stored file.
        EXPECT_EQ(session.musicMute, 1);
        EXPECT_FALSE(state.updateGameData([](json& record) { record["soundMute"] = 1; }));
        // Preparing the run would normally raise gamePlayed from 1 to 2. The bytes must be the
        // same, so the count that could not be saved has left no trace.
        EXPECT_EQ(*engine::Storage::readFile(dir / "gameData.txt", game::kSaveFileLimit), before);
        EXPECT_EQ(scratch.readJson("documents/levelInfo.txt"), kFirstRunProgress);
        EXPECT_TRUE(state.records().isSeeded());
    }

    ScratchDir scratch;
    // Declared after the scratch directory because it is built from it. A folder of its own lets a
    // test close it without closing the scratch directory around it.
    const fs::path dir = scratch / "documents";
    std::string before;
};

TEST_F(UnwritableDocumentsWithSaves, SettingsAreStillReadAndFilesStayAsTheyWere) {
    fs::permissions(dir, fs::perms(0500));
    // Tests by trying, since root can write whatever the permissions say; without the skip the
    // refused update would succeed and fail the test.
    if (brimble_test::canCreateFileIn(dir)) GTEST_SKIP() << "this process can write into a closed directory (root)";
    expectSettingsReadAndFilesKept();
}

TEST_F(UnwritableDocumentsWithSaves, OnAFullDiskSettingsAreStillReadAndFilesStayAsTheyWere) {
    brimble_test::runOnAFullDisk([&] { expectSettingsReadAndFilesKept(); });
    // Checked again with room on the disk, so a delayed or partial write during the full period
    // would still be noticed.
    EXPECT_EQ(*engine::Storage::readFile(dir / "gameData.txt", game::kSaveFileLimit), before);
    EXPECT_TRUE(SavedState(dir).records().isSeeded()) << "the level records survive the failed writes";
}

}  // namespace
