// A recording is a file players send each other, so a replay trusts nothing in it: it writes
// only where the player chose (--output-dir, or standard output), lays its saves whole or
// not at all and never over the player's own unless told, reads '#' inside quotes as data,
// and says when its end was not checked (exit 5). --trace and --record take regular files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "game/process/data_dir_lock.h"
#include "harness/headless_game.h"

namespace {

// The files in a data directory other than the lock file the game holds while it runs there.
std::vector<std::string> savesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names = harness::namesIn(dir);
    // Erasing a name that is not there does nothing, so this also serves a directory no game has
    // run in yet, such as a fresh copy of the saves.
    std::erase(names, std::string(game::kDataDirLockFile));
    return names;
}

namespace fs = std::filesystem;
using harness::readFile;
using harness::runBrimble;

// The replay ran to its end, but nothing confirmed that end. It differs from exit 2, which the
// tests below expect when a replay is refused.
constexpr int kUnchecked = 5;

// SetUp records one real session, edited() derives a changed copy of it, and replay() runs either
// one in a new process. The tests then judge the exit code, stderr and the files left under temp_.
class UntrustedReplay : public ::testing::Test {
protected:
    // Must stay the first member: the ones below are initialised from temp_.path() in declaration
    // order.
    harness::TempDir temp_;
    fs::path settings_ = harness::writeTestSettings(temp_.path() / "links.json");
    fs::path out_ = temp_.path() / "out";
    // The data directory the game finds through XDG_DATA_HOME in env_, so the two must agree. Only
    // ReplaySaves creates and fills it.
    fs::path playerData_ = temp_.path() / "home-data" / "brimble";
    // Passed to each run, so that the player's data, home and temporary directories all lie under
    // temp_.
    std::vector<std::pair<std::string, std::string>> env_{{"XDG_DATA_HOME", (temp_.path() / "home-data").string()},
                                                          {"HOME", (temp_.path() / "home").string()},
                                                          {"TMPDIR", (temp_.path() / "tmp").string()}};

    void SetUp() override {
        fs::create_directories(out_);
        fs::create_directories(temp_.path() / "tmp");
        // If the recording fails, its fatal failure makes gtest skip the test body, so no test
        // works on a missing session.replay.
        record(settings_);
    }

    fs::path path(const std::string& name) const { return temp_.path() / name; }

    // A short session from the menu, recorded with `settings`, into session.replay.
    void record(const fs::path& settings) {
        // The script comes from standard input and the seed is fixed. The session's own saves land
        // in data, apart from playerData_, and a later test compares against them.
        harness::ProcessResult r =
            runBrimble({"--headless", "--script", "-", "--data-dir", path("data").string(), "--settings",
                        settings.string(), "--seed", "5", "--record", path("session.replay").string()},
                       "wait 1500\ntap 160 220\nwait 500\n", env_);
        // ASSERT leaves only this function. A test that calls record() itself must wrap the call
        // in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    std::vector<std::string> recordingLines() const {
        std::ifstream in(path("session.replay"));
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    // The recording with its lines passed through `edit` (which may drop one by emptying
    // it), then `more` appended, written to edited.replay.
    fs::path edited(const std::string& more, const std::function<void(std::string&)>& edit = {}) const {
        std::ofstream out(path("edited.replay"));
        for (std::string line : recordingLines()) {
            // An empty std::function tests false, so a caller without an edit gets the lines
            // unchanged.
            if (edit) edit(line);
            // An edit can also add lines by putting '\n' inside the string, since the text is
            // written out as it stands.
            if (!line.empty()) out << line << '\n';
        }
        // This lands after everything recorded, the digest line included; the ReplayEnds cases
        // depend on that order.
        out << more;
        // The stream's destructor flushes and closes the file on return, before a caller can start
        // a replay of it.
        return path("edited.replay");
    }

    harness::ProcessResult replay(const fs::path& recording, const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args{"--headless", "--script", recording.string()};
        args.insert(args.end(), more.begin(), more.end());
        return runBrimble(args, "", env_);
    }
};

struct OutputCase {
    const char* name;
    std::string appended;
    bool withOutputDir;
    int exitCode;
    const char* saidPart;  // on stderr; nullptr: nothing
};

// gtest finds this by argument-dependent lookup, so it must stay in the type's namespace. Failures
// then show the case's name instead of the struct's raw bytes.
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class ReplayOutputs : public UntrustedReplay, public ::testing::WithParamInterface<OutputCase> {};

// A line that would write outside the chosen place stops the replay before anything runs:
// the file is never made, and neither is the trace.
TEST_P(ReplayOutputs, WriteOnlyWhereThePlayerChose) {
    const OutputCase& c = GetParam();
    const fs::path victim = path("home-data") / "brimble" / "data.db";
    std::string appended = c.appended;
    // The temporary path is known only at run time, so the table holds a six-letter marker that is
    // swapped here for the real path.
    if (auto at = appended.find("VICTIM"); at != std::string::npos) appended.replace(at, 6, victim.string());
    // The player chose the trace, so it needs no --output-dir. It also serves as the sign of a
    // run: when a refusal is expected, its absence shows that nothing was played.
    std::vector<std::string> args{"--trace", path("trace.jsonl").string()};
    if (c.withOutputDir) args.insert(args.end(), {"--output-dir", out_.string()});
    harness::ProcessResult r = replay(edited(appended), args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.saidPart) EXPECT_NE(r.err.find(c.saidPart), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(victim));
    // Where "state ../x.json" would land: out_ is out under temp_, so out/../x.json is x.json
    // beside it.
    EXPECT_FALSE(fs::exists(path("x.json")));
    if (c.exitCode == 2) {
        EXPECT_FALSE(fs::exists(path("trace.jsonl"))) << "the replay ran";
        EXPECT_TRUE(harness::namesIn(out_).empty());
    }
}

// The same path is refused with a different message depending on --output-dir: without it no file
// was chosen at all, with it only a plain name is accepted. The case names become test names, so
// they must be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayOutputs,
    ::testing::Values(
        OutputCase{"stateToAPath", "state VICTIM\n", false, 2, ": a replay writes no file the player did not choose"},
        OutputCase{"stateToAPathWithTheDirectory", "state VICTIM\n", true, 2, "takes a plain file name"},
        OutputCase{"stateUpOutOfTheDirectory", "state ../x.json\n", true, 2, "takes a plain file name"},
        OutputCase{"stateIntoASubdirectory", "state sub/x.json\n", true, 2, "takes a plain file name"},
        OutputCase{"shotWithoutTheDirectory", "shot frame.png\n", false, 2, "needs --output-dir DIR"},
        OutputCase{"stateToStandardOutput", "state -\n", false, 0, nullptr},
        OutputCase{"stateAndShotInTheDirectory", "state final.json\nshot final.png\n", true, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UntrustedReplay, TheStateGoesIntoTheOutputDirectoryOrToStandardOutput) {
    harness::ProcessResult r = replay(edited("state final.json\nstate -\n"), {"--output-dir", out_.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(harness::namesIn(out_), std::vector<std::string>{"final.json"});
    // No time passes between the two state lines, so both describe the same moment. Equality also
    // shows that standard output carries the state and nothing else.
    EXPECT_EQ(readFile(out_ / "final.json"), r.out);
    // The recorded tap at 160 220 led from the menu to this scene, so the replay really played the
    // session.
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "balance_levelSelection");
}

TEST_F(UntrustedReplay, TheWindowsReplayRefusesTheSameLinesBeforeItOpens) {
    // Calls runBrimble directly because replay() always adds --headless.
    harness::ProcessResult r = runBrimble({"--replay", edited("state " + path("x.json").string() + "\n").string()},
                                          "", env_);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("needs --output-dir DIR"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("x.json")));
}

// The game's own recording of settings whose address ends in "#games" replays.
TEST_F(UntrustedReplay, ARecordingWithAHashInItsSettingsReplays) {
    nlohmann::json links = nlohmann::json::parse(readFile(settings_));
    links["publisherPageUrl"] = "http://127.0.0.1:9/apps#games";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // record() starts the game on it.
    std::ofstream(path("hash-links.json")) << links.dump();
    ASSERT_NO_FATAL_FAILURE(record(path("hash-links.json")));
    // Without the hash in the recording, the replay below would pass and prove nothing.
    ASSERT_NE(readFile(path("session.replay")).find("#games"), std::string::npos);
    harness::ProcessResult r = replay(path("session.replay"));
    // Exit 0 rather than kUnchecked means the digest was still read and compared after the line
    // with the hash.
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

struct EndCase {
    const char* name;
    std::function<void(std::string&)> edit;
    std::string appended;
    int exitCode;
    const char* saidPart;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class ReplayEnds : public UntrustedReplay, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ReplayEnds, AreReportedCheckedOnlyWhenTheyWere) {
    const EndCase& c = GetParam();
    harness::ProcessResult r = replay(edited(c.appended, c.edit));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.saidPart) {
        EXPECT_NE(r.err.find(c.saidPart), std::string::npos) << r.err;
    } else {
        // A checked end must be silent: even a warning alongside exit 0 fails here.
        EXPECT_EQ(r.err, "");
    }
}

// rfind from position 0 is a prefix test. Clearing the line makes edited() leave it out.
void dropDigest(std::string& line) {
    if (line.rfind("digest ", 0) == 0) line.clear();
}

// A digest vouches for the end only if no play follows it: "state -" after it keeps exit 0, while
// "wait 500" and a tap give kUnchecked. A recording that says it stopped at its size limit has no
// digest either, yet exits 0 with a notice on stderr.
INSTANTIATE_TEST_SUITE_P(
    Ends, ReplayEnds,
    ::testing::Values(EndCase{"withItsDigest", {}, "", 0, nullptr},
                      EndCase{"withItsStateAfterTheDigest", {}, "state -\n", 0, nullptr},
                      EndCase{"withoutADigest", dropDigest, "", kUnchecked, "the replay was not checked"},
                      EndCase{"withTheDigestInTheMiddle", {}, "wait 500\ntap 20 20\n", kUnchecked, "not checked"},
                      EndCase{"stoppedAtItsSizeLimit", dropDigest,
                              "# the recording stopped here: it reached its limit of 100 bytes, so it has no digest\n",
                              0, "stopped at its size limit"}),
    [](const auto& info) { return std::string(info.param.name); });

class ReplaySaves : public UntrustedReplay {
protected:
    void SetUp() override {
        // Comes first because it makes the recording and the environment; the player's saves are
        // then laid where that session never wrote.
        UntrustedReplay::SetUp();
        fs::create_directories(playerData_);
        std::ofstream(playerData_ / "gameData.txt") << R"({"gamePlayed":40})";
        std::ofstream(playerData_ / "levelInfo.txt") << R"([{"level":9}])";
    }

    void expectPlayersSavesAsTheyWere() {
        EXPECT_EQ(readFile(playerData_ / "gameData.txt"), R"({"gamePlayed":40})");
        EXPECT_EQ(readFile(playerData_ / "levelInfo.txt"), R"([{"level":9}])");
        // Comparing the whole list of names also catches a stray file, such as a half-laid save,
        // that the two content checks would miss.
        EXPECT_EQ(savesIn(playerData_), (std::vector<std::string>{"gameData.txt", "levelInfo.txt"}));
    }
};

TEST_F(ReplaySaves, AreNeverLaidOverThePlayersOwnWithoutTheFlag) {
    harness::ProcessResult r = replay(path("session.replay"), {"--data-dir", playerData_.string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("the player's own data directory"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--replace-own-saves"), std::string::npos) << r.err;
    expectPlayersSavesAsTheyWere();
    // The same directory by another spelling.
    r = replay(path("session.replay"), {"--data-dir", (playerData_ / ".." / "brimble" / ".").string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    expectPlayersSavesAsTheyWere();

    // Runs last, since it replaces the saves that the refusals above must leave alone.
    r = replay(path("session.replay"), {"--data-dir", playerData_.string(), "--replace-own-saves"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The replay repeats the recorded session, so it must end with the same save the recording
    // left in data.
    EXPECT_EQ(readFile(playerData_ / "gameData.txt"), readFile(path("data") / "gameData.txt"));
}

TEST_F(ReplaySaves, ACopyThatCannotBeLaidLeavesTheGivenDirectoryAsItWas) {
    // Not the player's own directory, so no flag is needed and the refusal can come only from the
    // bad records.
    const fs::path given = path("given");
    fs::copy(playerData_, given);
    const std::vector<std::string> namesBefore = savesIn(given);
    auto twoRowsOfOneLevel = [](std::string& line) {  // in the head, after its connectivity line
        // The one line becomes three in the edited file: the connectivity line and two identical
        // level records.
        if (line.rfind("connectivity ", 0) == 0) line += "\nrecord 1 1 1 0 0 0 0 0 0 0\nrecord 1 1 1 0 0 0 0 0 0 0";
    };
    harness::ProcessResult r = replay(edited("", twoRowsOfOneLevel), {"--data-dir", given.string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("level records"), std::string::npos) << r.err;
    // The same names as before means no partial or temporary file stayed behind.
    EXPECT_EQ(savesIn(given), namesBefore);
    EXPECT_EQ(readFile(given / "gameData.txt"), R"({"gamePlayed":40})");
    EXPECT_EQ(readFile(given / "levelInfo.txt"), R"([{"level":9}])");
}

struct SpecialFileCase {
    const char* option;
    const char* said;
};

class SpecialFiles : public UntrustedReplay, public ::testing::WithParamInterface<SpecialFileCase> {};

// A FIFO would hang the start until someone reads it: refused at once, like a directory.
TEST_P(SpecialFiles, AreRefusedAtTheStart) {
    const fs::path fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO and an existing directory must both get the same refusal.
    for (const fs::path& file : {fifo, temp_.path()}) {
        harness::ProcessResult r =
            runBrimble({"--headless", "--script", "-", GetParam().option, file.string()}, "wait 100\n", env_);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // The message must name both the option and the path, as in "--trace <path> is not a
        // regular file".
        EXPECT_NE(r.err.find(std::string(GetParam().option) + " " + file.string() + " is not a regular file"),
                  std::string::npos)
            << r.err;
    }
}

// Test names cannot contain dashes, so said repeats the option without them.
INSTANTIATE_TEST_SUITE_P(Options, SpecialFiles,
                         ::testing::Values(SpecialFileCase{"--trace", "trace"}, SpecialFileCase{"--record", "record"}),
                         [](const auto& info) { return std::string(info.param.said); });

}  // namespace
