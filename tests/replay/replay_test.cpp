// Recordings made by the real binary and replayed by it: the replay ends in the same state
// dump byte for byte and writes the same trace; an edited recording that makes the game go
// another way exits 4; a replay leaves the player's saves alone and fills only the data
// directory it is given.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness/headless_game.h"

namespace {

namespace fs = std::filesystem;
using harness::readFile;
using harness::runBrimble;

// The parent directories are made first, so tests can name nested files directly. The unnamed
// stream closes at the end of its statement, so a process started next reads the complete file.
// Binary mode keeps the bytes as given.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class Recordings : public ::testing::Test {
protected:
    harness::TempDir temp_;
    // Like data_ below, this is built from temp_, which must therefore stay the first member.
    fs::path settings_ = harness::writeTestSettings(temp_.path() / "links.json");
    fs::path data_ = temp_.path() / "data";
    // The player's own data directory, where a replay must never write.
    std::vector<std::pair<std::string, std::string>> env_{{"XDG_DATA_HOME", (temp_.path() / "home-data").string()},
                                                          {"HOME", (temp_.path() / "home").string()}};

    fs::path path(const std::string& name) { return temp_.path() / name; }

    // Runs `script` with --record; the script's own last state goes to state-recorded.json.
    void record(const std::string& script, const std::vector<std::string>& more = {}) {
        // The newline before `state` keeps the command on its own line even when a script does not
        // end with one. The state path is absolute because this run gets no --output-dir.
        writeText(path("session.txt"), script + "\nstate " + path("state-recorded.json").string() + "\n");
        std::vector<std::string> args{"--headless", "--script", path("session.txt").string(), "--data-dir",
                                      data_.string(), "--settings", settings_.string(), "--record",
                                      path("session.replay").string(), "--trace", path("trace-recorded.jsonl").string()};
        args.insert(args.end(), more.begin(), more.end());
        harness::ProcessResult r = runBrimble(args, "", env_);
        // A fatal assertion leaves only this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so that they do not go on with a missing recording.
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // Replays `recording` headless with its final state appended (written into the
    // --output-dir the replay is given); the process result.
    harness::ProcessResult replay(const fs::path& recording, const std::vector<std::string>& more = {}) {
        // No newline is added here, so the recording must end with one or `state` would join the
        // digest line. The command stands after the digest, so the dump shows the state in which
        // the digest was compared.
        writeText(path("replay.txt"), readFile(recording) + "state state-replayed.json\n");
        // Neither --settings nor --data-dir is passed. The replay has to take both settings and
        // saves from the recording's head, unless a test adds options through `more`.
        std::vector<std::string> args{"--headless", "--script", path("replay.txt").string(), "--trace",
                                      path("trace-replayed.jsonl").string(), "--output-dir", temp_.path().string()};
        args.insert(args.end(), more.begin(), more.end());
        return runBrimble(args, "", env_);
    }

    std::vector<std::string> lines(const fs::path& file) {
        // A file that cannot be opened gives an empty list rather than an error, so callers that
        // need content must check for it.
        std::ifstream in(file);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    bool hasLine(const fs::path& file, const std::string& line) {
        // Whole lines are compared, so `up 160 395` is not satisfied by a line that merely
        // contains it, such as a queued one.
        for (const auto& l : lines(file)) {
            if (l == line) return true;
        }
        return false;
    }
};

// One recorded session. `args` are added to those record() passes, and `recordedLines` is a sample
// to look for in the recording: neither their order nor completeness is checked.
struct Session {
    const char* name;
    std::vector<std::string> args;
    const char* script;
    std::vector<const char*> recordedLines;  // lines the recording must hold
};

void PrintTo(const Session& s, std::ostream* out) { *out << s.name; }

// Recordings already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in Test a second time and make the base ambiguous.
class RecordedSessions : public Recordings, public ::testing::WithParamInterface<Session> {};

TEST_P(RecordedSessions, ReplayGivesTheSameFinalStateAndTrace) {
    const Session& s = GetParam();
    // The session runs twice: once from its script with recording on, then from the recording
    // alone. The comparisons below work because both runs write their state and trace under
    // different names in the same temporary directory.
    ASSERT_NO_FATAL_FAILURE(record(s.script, s.args));
    for (const char* line : s.recordedLines) EXPECT_TRUE(hasLine(path("session.replay"), line)) << line;
    const std::vector<std::string> recorded = lines(path("session.replay"));
    ASSERT_FALSE(recorded.empty());
    // rfind with position 0 matches only at the start of the line, so this tests for a prefix. A
    // digest as the last line shows that the recording was finished and not cut short.
    EXPECT_EQ(recorded.back().rfind("digest sha256 ", 0), 0u) << recorded.back();

    harness::ProcessResult r = replay(path("session.replay"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string recordedState = readFile(path("state-recorded.json"));
    // Without this check, two empty dumps would compare as equal and the test would prove nothing.
    ASSERT_FALSE(recordedState.empty());
    EXPECT_EQ(readFile(path("state-replayed.json")), recordedState);
    // Equal final states could still hide a different path to them. The traces must match as well,
    // byte for byte.
    EXPECT_EQ(readFile(path("trace-replayed.jsonl")), readFile(path("trace-recorded.jsonl")));
}

// The scripts use `tap` and `drag`, but the recordings must hold what they turn into: `tap 160
// 395` appears as `down 160 395` and `up 160 395`. In the quitting session, the tap after Ctrl+Q
// comes too late to be part of the recording. The last session checks that inputs queued in a
// script come out queued again.
INSTANTIATE_TEST_SUITE_P(
    Sessions, RecordedSessions,
    ::testing::Values(
        // No --seed: the recording keeps the one the clock gave.
        Session{"dragsInLevelOne",
                {"--scene", "balance_level1"},
                "wait 1500\ntap 160 395\nwait 500\ndrag 160 60 120 300 300\nwait 3000\n"
                "drag 160 60 200 290 250\nwait 2500\ntap 300 16\nwait 1000\n",
                {"scene balance_level1", "down 160 395", "up 160 395", "down 160 60", "up 120 300"}},
        Session{"keysAlertsSuspendAndResume",
                {"--seed", "3"},
                // Escape on the menu asks "Quit?", and the second Escape says No.
                "wait 1500\nkey Escape\nkey Escape\nkey Shift+Tab\ntap 160 220\nwait 1500\ntap 160 85\nwait 300\nalert 1\n"
                "wait 300\nsuspend\nwait 700\nresume\nwait 400\nkey Return\nexit\nwait 100\n",
                {"seed 3", "key Escape", "key Shift+Tab", "alert 1", "suspend", "resume", "exit"}},
        // A session the player quit: its recording ends at the quit, and replays to its digest.
        Session{"quitFromTheLevelSelection",
                {"--seed", "4"},
                "wait 1500\nkey Escape\nwait 200\nalert 2\ntap 160 220\nwait 1500\nkey Ctrl+Q\nwait 500\ntap 160 220\n",
                {"key Escape", "alert 2", "key Ctrl+Q"}},
        Session{"windowEventsInLevelOne",
                {"--scene", "balance_level1", "--seed", "6"},
                "wait 1500\ntap 160 395\nwait 500\ndown 160 60\nmove 150 200\nunfocus\nwait 500\nfocus\n"
                "wait 300\nminimize\nwait 800\nrestore\nwait 500\nkey P\nwait 500\n",
                {"unfocus", "focus", "minimize", "restore", "key P"}},
        Session{"gamepadInLevelOne",
                {"--scene", "balance_level1", "--seed", "8"},
                "wait 1500\npad a\nwait 500\npad a\nstick 0.5 0.25\nwait 300\nstick 0 0\npad dpleft\nwait 400\n"
                "pad a\nwait 2000\npad start\nwait 300\n",
                {"pad a", "stick 0.5 0.25", "stick 0 0", "pad dpleft", "pad start"}},
        Session{"inputsSharingOneStep",
                {"--seed", "9"},
                "wait 1500\nqueue down 160 220\nqueue move 161 221\nup 161 221\nwait 1500\n",
                {"queue down 160 220", "queue move 161 221", "up 161 221"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recordings, TheHeadCopiesTheSavesAsTheyWereAtTheStart) {
    // A first run makes the saves; the recorded second run starts from them.
    ASSERT_EQ(runBrimble({"--headless", "--data-dir", data_.string(), "--settings", settings_.string(), "--script",
                          "-"},
                         "wait 1500\n", env_)
                  .exitCode,
              0);
    // Read between the two runs, because the recorded session below changes this file in the same
    // data directory.
    const std::string gameDataBefore = readFile(data_ / "gameData.txt");
    ASSERT_NO_FATAL_FAILURE(record("wait 1500\ntap 160 220\nwait 1000\n", {"--seed", "2"}));
    const std::vector<std::string> head = lines(path("session.replay"));
    // dump() turns the file's text into one quoted JSON string with its quotes and newlines
    // escaped, which is how a whole file fits on one head line.
    EXPECT_TRUE(hasLine(path("session.replay"), "file gameData.txt " + nlohmann::json(gameDataBefore).dump()));
    EXPECT_TRUE(hasLine(path("session.replay"), "file levelInfo.txt " +
                                                    nlohmann::json(readFile(data_ / "levelInfo.txt")).dump()));
    EXPECT_TRUE(hasLine(path("session.replay"), "record 1 1 1 0 0 0 0 0 0 0"));
    // The settings file is parsed and dumped again, so its own spacing does not matter: the head
    // holds the compact form on a single line.
    EXPECT_TRUE(hasLine(path("session.replay"), "settings " + nlohmann::json::parse(readFile(settings_)).dump()));
    // This gives the comparison above its meaning. Had the session left the file unchanged, a copy
    // taken at the end would have passed too.
    EXPECT_NE(readFile(data_ / "gameData.txt"), gameDataBefore);  // the session raised gamePlayed
}

class Replays : public Recordings {
protected:
    void SetUp() override {
        // The first run takes its one-line script from standard input and only creates the saves,
        // so the recording made next starts from existing files and its head has saves to copy.
        ASSERT_EQ(runBrimble({"--headless", "--data-dir", data_.string(), "--settings", settings_.string(),
                              "--script", "-"},
                             "wait 1500\n", env_)
                      .exitCode,
                  0);
        // Play opens the level selection; the session ends there.
        ASSERT_NO_FATAL_FAILURE(record("wait 1500\ntap 160 220\nwait 1500\n", {"--seed", "5"}));
    }

    // The recording with one line replaced.
    fs::path edited(const std::string& from, const std::string& to) {
        std::string text;
        // Only a line equal to `from` as a whole is replaced. If there is none, the copy is
        // unchanged and nothing reports it, so the text must match the recording exactly. Each
        // line gets its newline back, which replay() needs in order to append its own command.
        for (auto line : lines(path("session.replay"))) text += (line == from ? to : line) + "\n";
        writeText(path("edited.replay"), text);
        return path("edited.replay");
    }
};

TEST_F(Replays, AnEditThatChangesTheGameExitsFourAndSaysItDiverged) {
    // The press now lands away from the Play button, so the level selection does not open. The
    // game ends in another state than the digest was taken from, which gives exit code 4 rather
    // than 2, the code for a bad script.
    harness::ProcessResult r = replay(edited("down 160 220", "down 20 20"));
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find("diverged from the recording"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Replays, AnEditThatChangesNothingStillMatches) {
    // The digest judges where the game ends, not which inputs led there. A press one pixel away
    // that has the same effect is therefore no divergence.
    harness::ProcessResult r = replay(edited("down 160 220", "down 161 221"));  // still on the button
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(Replays, ABrokenHeadIsABadScript) {
    // The new line takes the place of `seed`, so it is still in the head and is refused for its
    // file name, not for its position.
    harness::ProcessResult r = replay(edited("seed 5", "file other.txt \"{}\""));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("'file' copies"), std::string::npos) << r.err;
}

TEST_F(Replays, ThePlayersOwnSavesAreNeitherReadNorWritten) {
    // XDG_DATA_HOME points at home-data, so this is the directory the game would use by default.
    // The saves put here differ from the recorded ones, so reading them by mistake could show in
    // the final state.
    const fs::path playerData = temp_.path() / "home-data" / "brimble";
    writeText(playerData / "gameData.txt", R"({"soundMute":1,"musicMute":1,"gamePlayed":40})");
    writeText(playerData / "levelInfo.txt", R"([{"level":9}])");
    const std::vector<std::string> namesBefore = harness::namesIn(playerData);
    harness::ProcessResult r = replay(path("session.replay"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The names are compared as well as the contents, since a replay could leave both files alone
    // and still add a new one, such as a database.
    EXPECT_EQ(harness::namesIn(playerData), namesBefore);
    EXPECT_EQ(readFile(playerData / "gameData.txt"), R"({"soundMute":1,"musicMute":1,"gamePlayed":40})");
    EXPECT_EQ(readFile(playerData / "levelInfo.txt"), R"([{"level":9}])");
    // The recorded data directory is not the replay's either.
    EXPECT_EQ(readFile(path("state-replayed.json")), readFile(path("state-recorded.json")));
}

TEST_F(Replays, AGivenDataDirectoryIsFilledFromTheCopyAndEndsAsTheRecordedOne) {
    const fs::path given = temp_.path() / "given";
    writeText(given / "gameData.txt", R"({"soundMute":1})");  // another player's saves: replaced
    // --data-dir is added to the usual replay options, so the saves from the head are laid in this
    // directory and the session then plays on them.
    harness::ProcessResult r = replay(path("session.replay"), {"--data-dir", given.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // data_ was last written by the recorded session, so this compares the saves at the end of
    // both runs, not the copies in the head.
    EXPECT_EQ(readFile(given / "gameData.txt"), readFile(data_ / "gameData.txt"));
    EXPECT_EQ(readFile(given / "levelInfo.txt"), readFile(data_ / "levelInfo.txt"));
    EXPECT_TRUE(fs::exists(given / "data.db"));
}

TEST_F(Replays, TheWindowsReplayIsNoHeadlessOption) {
    // In headless mode a recording is played through --script, and the message has to point there.
    harness::ProcessResult r = runBrimble({"--headless", "--replay", path("session.replay").string()}, "", env_);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--script"), std::string::npos) << r.err;
}

TEST_F(Replays, ARecordingThatCannotBeWrittenIsABadCommandLine) {
    // The directory `no` does not exist. The run must stop with a command line error instead of
    // replaying without the recording it was asked for.
    harness::ProcessResult r = replay(path("session.replay"), {"--record", (temp_.path() / "no" / "x").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot write the recording"), std::string::npos) << r.err;
}

TEST_F(Replays, AReplayOfAReplayRecordsTheSameSession) {
    harness::ProcessResult r = replay(path("session.replay"), {"--record", path("again.replay").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Byte equality covers the head, the waits and the digest together. It also shows that `state`
    // leaves no line behind, because the two runs gave that command different file names.
    EXPECT_EQ(readFile(path("again.replay")), readFile(path("session.replay")));
}

}  // namespace
