// A recording's head read back: the save files byte for byte (JSON text or base64), the
// records' rows with their NULLs, and the reasons for heads that cannot be replayed; the
// saves laid from it replace what a directory held.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <fstream>

#include "engine/automation/script.h"
#include "engine/base/base64.h"
#include "game/replay/recording_head.h"
#include "game/storage/level_records.h"
#include "harness/headless_game.h"

namespace {

// Reading goes in two stages, and a head must pass both. The parser checks the lines with the
// game's command table, then readRecordingHead fills `head` from the parsed commands. A parser
// error returns before `head` is touched. The caller sees one result for both stages: an empty
// optional means success, so EXPECT_FALSE(readHead(...)) asserts a good read.
std::optional<engine::ScriptError> readHead(const std::string& text, game::RecordingHead& head) {
    std::istringstream in(text);
    std::optional<engine::ScriptError> error;
    auto commands = engine::parseScript(in, error, game::recordingHeadCommands());
    if (error) return error;
    return game::readRecordingHead(commands, head);
}

TEST(RecordingHead, ReadsEveryLineBackExactly) {
    // The explicit length of 10 is the 7 characters of {"a":1} plus 0xff, 0xfe and the newline.
    // The two high bytes are not valid UTF-8, so this content cannot be held in a JSON string and
    // has to take the base64 form.
    const std::string binary = std::string("{\"a\":1}\xff\xfe\n", 10);
    game::RecordingHead head;
    // The values sit at the edges of their types. The seed is the largest unsigned 64-bit number,
    // which a signed integer or a double would not hold exactly, and the third record holds both
    // ends of long long. The closing `wait` is an ordinary command, there to show that the head
    // ends cleanly where the script begins.
    auto error = readHead("version 1.0.0\nseed 18446744073709551615\nscene balance_level3\n"
                          "settings {\"connectivityTimeoutMs\":500}\n"
                          "file gameData.txt \"{\\\"soundMute\\\":1}\\n\"\n"
                          "file levelInfo.txt base64 " + engine::base64Encode(binary) + "\n"
                          "record 1 1 1 0 0 0 0 0 0 0\nrecord 21 5 2 null -3 9 0 0 null 2\n"
                          "record 9223372036854775807 -9223372036854775808 0 0 0 0 0 0 0 0\n"
                          "connectivity beside\nwait 100\n",
                          head);
    // The streamed message is evaluated only when the assertion fails, so `error->reason` is not
    // read from an empty optional on success. The other checks of this form rely on the same
    // thing.
    ASSERT_FALSE(error) << error->reason;
    EXPECT_TRUE(head.present);
    EXPECT_EQ(head.version, "1.0.0");
    EXPECT_EQ(head.seed, 18446744073709551615ULL);
    EXPECT_EQ(head.scene, "balance_level3");
    EXPECT_EQ(head.settingsJson, "{\"connectivityTimeoutMs\":500}");
    // The backslash-n in the quoted text is a JSON escape, so it must come back as one real
    // newline at the end of the file.
    EXPECT_EQ(head.files.at("gameData.txt"), "{\"soundMute\":1}\n");
    EXPECT_EQ(head.files.at("levelInfo.txt"), binary);
    // Fatal on purpose: the checks below index rows 1 and 2, which would run past the end of a
    // shorter vector.
    ASSERT_EQ(head.records.size(), 3u);
    // A `null` keeps its place as an empty optional. Here the fourth and ninth values are empty,
    // and the numbers after them must not shift.
    const game::LevelRecordRow second = {21, 5, 2, std::nullopt, -3, 9, 0, 0, std::nullopt, 2};
    EXPECT_EQ(head.records[1], second);
    EXPECT_EQ(head.records[2][0], std::numeric_limits<long long>::max());
    EXPECT_EQ(head.records[2][1], std::numeric_limits<long long>::min());
    EXPECT_EQ(head.connectivityCheckWaits, false);
}

// The game's own settings and saves may hold '#' (an address's fragment): inside a head
// line's JSON or quoted text it is data; after the text it still starts a comment.
TEST(RecordingHead, AHashInsideQuotesIsDataNotAComment) {
    game::RecordingHead head;
    // The first '#' stands inside a JSON string and stays. The second follows the closing brace,
    // so it and the space before it must not reach settingsJson.
    auto error = readHead("settings {\"publisherPageUrl\":\"https://example.com/#games\"} # the links\n"
                          "file gameData.txt \"{\\\"name\\\":\\\"#1 \\\\\\\" #\\\"}\"\n",
                          head);
    ASSERT_FALSE(error) << error->line << ": " << error->reason;
    EXPECT_EQ(head.settingsJson, "{\"publisherPageUrl\":\"https://example.com/#games\"}");
    EXPECT_EQ(head.files.at("gameData.txt"), "{\"name\":\"#1 \\\" #\"}");
}

TEST(RecordingHead, AScriptWithoutOneIsNoReplay) {
    game::RecordingHead head;
    // A script without head lines is no error. The caller has to look at `present` to tell a plain
    // script from a recording.
    EXPECT_FALSE(readHead("wait 100\ntap 1 2\n", head));
    EXPECT_FALSE(head.present);
    EXPECT_FALSE(head.connectivityCheckWaits);  // the mode's own way
}

// Without the game's head, its commands are unknown to the parser; with it, each is read
// as the head's and checked by the game's own rule.
TEST(ScriptParser, TheRecordingHeadIsTheGamesToGive) {
    // One error object goes through all three parses. It is set by the first, so the check after
    // the second also requires a good parse to clear what an earlier one left.
    std::optional<engine::ScriptError> error;
    std::istringstream bare("seed 5\n");
    engine::parseScript(bare, error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "unknown command 'seed'");
    std::istringstream withHead("seed 5\nscene balance_menu\nwait 10\n");
    auto commands = engine::parseScript(withHead, error, game::recordingHeadCommands());
    ASSERT_FALSE(error) << error->reason;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(commands[0].head && commands[1].head);
    EXPECT_FALSE(commands[2].head);
    // Only the parser runs here, so a bad seed is refused before readRecordingHead would see the
    // command.
    std::istringstream badSeed("seed five\n");
    engine::parseScript(badSeed, error, game::recordingHeadCommands());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "'seed' needs a whole number, not 'five'");
}

// One faulty head line and a fragment its reason must contain. Matching a fragment leaves the rest
// of the wording free to change.
struct BadHead {
    const char* text;
    const char* reasonPart;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the script text for a
// failed case instead of the struct's raw bytes.
void PrintTo(const BadHead& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BadHeads : public ::testing::TestWithParam<BadHead> {};

TEST_P(BadHeads, SayWhy) {
    game::RecordingHead head;
    // The reason may come from either stage of readHead. Moving a rule from one stage to the other
    // keeps these cases passing as long as the wording survives.
    auto error = readHead(GetParam().text, head);
    ASSERT_TRUE(error);
    EXPECT_NE(error->reason.find(GetParam().reasonPart), std::string::npos) << error->reason;
}

// Several cases sit just past a limit: 3 and 11 values around the required 10, and
// 9223372036854775808, one above the largest long long. Others are well-formed but of the wrong
// kind, such as an object where `file` needs a JSON string, or an array where `settings` needs an
// object.
INSTANTIATE_TEST_SUITE_P(
    Heads, BadHeads,
    ::testing::Values(BadHead{"file ../../etc/passwd \"x\"", "'file' copies"},
                      BadHead{"file data.db \"x\"", "'file' copies"},
                      BadHead{"file gameData.txt {\"a\":1}", "JSON string"},
                      BadHead{"file gameData.txt base64 ab$=", "broken base64"},
                      BadHead{"record 1 2 3", "needs 10 values"},
                      BadHead{"record 1 2 3 4 5 6 7 8 9 10 11", "needs 10 values"},
                      BadHead{"record 1 2 3 4 5 6 7 8 9 1.5", "whole numbers or null"},
                      BadHead{"record 9223372036854775808 0 0 0 0 0 0 0 0 0", "whole numbers or null"},
                      BadHead{"settings [1,2]", "JSON object"}, BadHead{"settings {", "JSON object"},
                      BadHead{"connectivity sometimes", "'wait' or 'beside'"}));

TEST(LaySaves, MakesTheDirectoryExactlyTheCopy) {
    harness::TempDir temp;
    const auto dir = temp.path() / "data";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "levelInfo.txt") << "[{\"level\":14}]";  // not in the copy: removed
    // The old file is plain text, so laySaves can only succeed if it does not depend on opening
    // the existing data.db as a database.
    std::ofstream(dir / "data.db") << "not a database";           // replaced by the copy's rows
    game::RecordingHead head;
    head.files["gameData.txt"] = "{\"soundMute\":0}";
    // The second row carries a NULL through the database and back. In the first row only the last
    // value is 2, which is what starsOfLevel(1) must return below.
    head.records = {{1, 1, 1, 0, 10, 20, 30, 30, 0, 2}, {2, 2, 1, std::nullopt, 0, 0, 0, 0, 0, 0}};
    std::string why;
    ASSERT_TRUE(game::laySaves(head, dir, why)) << why;
    EXPECT_EQ(harness::readFile(dir / "gameData.txt"), "{\"soundMute\":0}");
    EXPECT_FALSE(std::filesystem::exists(dir / "levelInfo.txt"));
    game::LevelRecords records(dir / "data.db");
    EXPECT_EQ(records.rows(), head.records);
    EXPECT_EQ(records.starsOfLevel(1), 2);
}

// A copy that cannot be laid whole (two record rows of one level) leaves every save of the
// directory as it was, and nothing of the attempt beside them.
TEST(LaySaves, ACopyThatCannotBeLaidLeavesTheSavesAsTheyWere) {
    harness::TempDir temp;
    const auto dir = temp.path() / "data";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "gameData.txt") << "{\"gamePlayed\":40}";
    std::ofstream(dir / "levelInfo.txt") << "[{\"level\":9}]";
    const game::LevelRecordRow players = {1, 1, 1, 0, 10, 20, 30, 30, 0, 2};
    // The temporary LevelRecords is destroyed at the end of this statement, before the database
    // bytes are read for the later comparison.
    ASSERT_TRUE(game::LevelRecords(dir / "data.db").replaceRows({players}));
    const std::string recordsBefore = harness::readFile(dir / "data.db");
    // Comparing directory names afterwards catches a leftover temporary file that the content
    // checks would miss.
    const std::vector<std::string> namesBefore = harness::namesIn(dir);
    game::RecordingHead head;
    // This file could be laid without trouble. If laySaves put files in place before the rows were
    // known to be good, the player's gameData.txt would already be changed when the rows fail.
    head.files["gameData.txt"] = "{\"soundMute\":0}";
    head.records = {{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}};
    std::string why;
    EXPECT_FALSE(game::laySaves(head, dir, why));
    EXPECT_NE(why.find("level records"), std::string::npos) << why;
    EXPECT_EQ(harness::namesIn(dir), namesBefore);
    EXPECT_EQ(harness::readFile(dir / "gameData.txt"), "{\"gamePlayed\":40}");
    EXPECT_EQ(harness::readFile(dir / "levelInfo.txt"), "[{\"level\":9}]");
    EXPECT_EQ(harness::readFile(dir / "data.db"), recordsBefore);
}

TEST(LaySaves, ASymlinkInASavesPlaceIsReplacedNotWrittenThrough) {
    harness::TempDir temp;
    const auto dir = temp.path() / "data";
    std::filesystem::create_directories(dir);
    const auto elsewhere = temp.path() / "players-own.txt";
    std::ofstream(elsewhere) << "{\"soundMute\":1}";
    // The link points outside the data directory. Opening dir/gameData.txt for writing would
    // follow it and overwrite the other file, so laySaves has to replace the link itself.
    std::filesystem::create_symlink(elsewhere, dir / "gameData.txt");
    game::RecordingHead head;
    head.files["gameData.txt"] = "{\"soundMute\":0}";
    std::string why;
    ASSERT_TRUE(game::laySaves(head, dir, why)) << why;
    EXPECT_EQ(harness::readFile(elsewhere), "{\"soundMute\":1}");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "gameData.txt"));
    EXPECT_EQ(harness::readFile(dir / "gameData.txt"), "{\"soundMute\":0}");
}

}  // namespace
