// The live mode through real pipes: a bot plays level 1 to the end reading the state dump
// before its moves; every line gets exactly one JSON answer, a bad line too, and the
// session goes on after it; the end of the input or `quit` ends the game cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <fstream>
#include <sstream>

#include "engine/automation/interactive.h"
#include "engine/base/bounded_read.h"
#include "harness/headless_game.h"
#include "replay/live_game.h"

namespace {

using replaytest::LiveGame;

// Runs the game as a separate process and checks what it answers to command lines on standard
// input, and the code it exits with. Most tests hold a LiveGame and go line by line: each send
// returns that line's answer, so the next step can depend on it, and closeAndWait then gives the
// exit code. The tests of the length and queue limits feed the whole input at once through
// runBrimble and match answers to lines by position. The fixture gives each test its own data,
// download and settings paths.
class LiveMode : public ::testing::Test {
protected:
    harness::TempDir temp_;
    // Built from temp_, so temp_ has to stay declared above it: members are initialised in
    // declaration order.
    std::filesystem::path settings_ = harness::writeTestSettings(temp_.path() / "links.json");

    // The extra options go after the shared ones. Two games started in one test get the same data
    // directory, so the first should have ended before the second starts.
    std::vector<std::string> args(const std::vector<std::string>& more = {}) {
        std::vector<std::string> all{"--data-dir", (temp_.path() / "data").string(), "--temp-dir",
                                     (temp_.path() / "tmp").string(), "--settings", settings_.string()};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
};

TEST_F(LiveMode, ABotPlaysLevelOneThroughThePipeReadingTheStateBeforeItsMoves) {
    LiveGame game(args({"--scene", "balance_level1", "--seed", "1"}));
    game.wait(1500);
    replaytest::LiveStacker bot(game);
    EXPECT_EQ(bot.playLevel(), "won");
    EXPECT_GE(game.moves(), 3);
    // The bot must have read the state at least as many times as it moved. This is checked before
    // the test asks for a state itself, which could raise the count.
    EXPECT_GE(game.states(), game.moves());
    game.wait(3000);
    EXPECT_EQ(game.state()["scene"], "balance_level1");
    EXPECT_EQ(game.send("quit"), R"({"ok":true})");
    EXPECT_EQ(game.closeAndWait(), 0);
    // Every line on standard output was one JSON object answering one command.
    for (const auto& answer : game.answers()) {
        // Stops the test here, because parsing an empty text would throw instead of reporting a
        // failed check.
        ASSERT_FALSE(answer.empty());
        EXPECT_TRUE(nlohmann::json::parse(answer).is_object()) << answer;
    }
}

// One input line with its expected outcome. A failure is matched by a part of its error text, a
// success by the whole answer, so `answer` counts only when errorPart is null.
struct LineCase {
    const char* line;
    const char* errorPart;           // nullptr: it succeeds
    const char* answer = R"({"ok":true})";  // the whole answer of one that succeeds
};

// GoogleTest finds this by argument lookup and prints the line itself when a case fails, rather
// than the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class LiveModeLines : public LiveMode, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LiveModeLines, EachLineGetsOneAnswerAndTheSessionGoesOn) {
    const LineCase c = GetParam();
    LiveGame game(args());
    game.command("wait 1000");
    const double before = game.state()["timeMs"].get<double>();
    const std::string answer = game.send(c.line);
    const nlohmann::json parsed = nlohmann::json::parse(answer);
    if (c.errorPart) {
        EXPECT_EQ(parsed["ok"], false) << answer;
        EXPECT_NE(parsed["error"].get<std::string>().find(c.errorPart), std::string::npos) << answer;
        // rfind from position 0 can match only at the start, so this is a prefix test. It pins the
        // order of the keys in the text, which the parsed object can't show.
        EXPECT_EQ(answer.rfind(R"({"ok":false,"error":)", 0), 0u) << answer;
    } else {
        EXPECT_EQ(answer, c.answer);
    }
    // The session goes on: the clock still answers to `wait`.
    game.command("wait 500");
    // A lower bound, since the line under test may move the clock too: `until settled 100` adds
    // about 16.67 ms of its own. With `before` at 1000, anything from 1499 passes.
    EXPECT_GE(game.state()["timeMs"].get<double>(), before + 500 - 1);
    EXPECT_EQ(game.closeAndWait(), 0);  // the end of the input ends the session
}

// Blank lines and comments still get an answer, so a client can count one answer per line. The
// long snapshot name has 33 characters and is refused like the one with a slash. `restore` with a
// name needs a kept snapshot, while the bare word succeeds without one. The 16.67 ms of `until
// settled 100` is a single step of 1000/60 ms.
INSTANTIATE_TEST_SUITE_P(
    Lines, LiveModeLines,
    ::testing::Values(LineCase{"jump 1 2", "unknown command 'jump'"}, LineCase{"tap 1", "needs 2 numbers"},
                      LineCase{"wait soon", "not a number"}, LineCase{"key Nokey", "not a key name"},
                      LineCase{"alert 1", "no alert is open"}, LineCase{"seed 3", "recording's head"},
                      LineCase{"queue tap 1 2", "'queue' takes one input"},
                      LineCase{"digest sha256 00", "64 lower-case"},
                      LineCase{"state /nonexistent-dir/x.json", "cannot write"}, LineCase{"", nullptr},
                      LineCase{"# a comment", nullptr}, LineCase{"tap 160 220", nullptr, R"({"ok":true,"took":"button","button":"playButton"})"},
                      LineCase{"tap 5 100", nullptr, R"({"ok":true,"took":"nothing"})"},
                      LineCase{"queue down 160 220", nullptr}, LineCase{"snapshot", "needs a name"},
                      LineCase{"snapshot a/b", "needs a name"},
                      LineCase{"snapshot abcdefghijklmnopqrstuvwxyz0123456", "needs a name"},
                      LineCase{"restore nothing-kept", "no snapshot is called 'nothing-kept'"},
                      LineCase{"queue restore a", "'queue' takes one input"},
                      LineCase{"until moved 100", "'until' needs 'settled'"},
                      LineCase{"until settled -1", "'until' needs 'settled'"},
                      LineCase{"until settled 100", nullptr, R"({"ok":true,"settled":true,"ms":16.666666666666668})"},
                      LineCase{"restore", nullptr}));

TEST_F(LiveMode, StateDashAnswersWithTheStateDumpOnOneLine) {
    LiveGame game(args({"--seed", "4"}));
    game.command("wait 1500");
    // The dump is itself the answer, without an "ok" wrapper around it.
    const nlohmann::json state = nlohmann::json::parse(game.send("state -"));
    EXPECT_EQ(state["scene"], "balance_menu");
    EXPECT_EQ(state["timeMs"].get<double>(), 1500);
    EXPECT_TRUE(state["objects"].is_array());
    EXPECT_TRUE(state.contains("session"));
}

TEST_F(LiveMode, QuitEndsTheSessionAndLaterLinesAreNotRead) {
    LiveGame game(args());
    EXPECT_EQ(game.send("quit"), R"({"ok":true})");
    EXPECT_EQ(game.send("wait 100"), "");  // no answer: the game has ended
    EXPECT_EQ(game.closeAndWait(), 0);
}

// The game's own quit ends the session as `quit` does: the line that quit is answered, and
// no later line is read.
TEST_F(LiveMode, TheGamesOwnQuitEndsTheSession) {
    for (const char* quitting : {"key Ctrl+Q", "alert 1"}) {
        SCOPED_TRACE(quitting);
        LiveGame game(args());
        game.command("wait 1000");
        // Both turns need the open dialog: `alert 1` is an error when no alert is open.
        game.command("key Escape");  // "Quit?", whose first answer is Yes
        EXPECT_EQ(game.send(quitting), R"({"ok":true})");
        EXPECT_EQ(game.send("wait 100"), "");
        EXPECT_EQ(game.closeAndWait(), 0);
    }
}

// The answers of a whole live session fed at once, one a line.
std::vector<std::string> answerLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // getline drops the line ends, and a final newline adds no empty entry, so the size is the
    // number of answers. A blank line between two answers would still be counted.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(LiveMode, ALineOverTheScriptLimitGetsOneShortErrorAndIsSkipped) {
    // With the five characters of "wait " this is 15 over the limit. The rest is all digits, so
    // the length is what has to be refused, not the form of the number.
    const std::string overlong = "wait " + std::string(engine::kScriptFileLimit + 10, '1');
    harness::ProcessResult r =
        harness::runBrimble(args({"--headless", "--interactive"}), "wait 100\n" + overlong + "\nwait 100\nstate -\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> answers = answerLines(r.out);
    // An assertion, since the indexes below rely on the count. The message is cut to 300
    // characters in case the long line was echoed.
    ASSERT_EQ(answers.size(), 4u) << r.out.substr(0, 300);
    EXPECT_EQ(answers[0], R"({"ok":true})");
    EXPECT_LT(answers[1].size(), 200u) << "the line is echoed back";
    EXPECT_NE(answers[1].find("line 2 is longer than the limit"), std::string::npos) << answers[1].substr(0, 300);
    EXPECT_EQ(answers[2], R"({"ok":true})");
    EXPECT_EQ(nlohmann::json::parse(answers[3])["timeMs"].get<double>(), 200);  // the long wait never ran
}

TEST_F(LiveMode, TheQueueOfInputsIsBoundedUntilAStepDeliversThem) {
    std::string input;
    // Two more than fit. With a limit of 1024, answers 0 to 1023 accept, 1024 and 1025 refuse,
    // 1026 is the wait and 1027 the last input, 1028 in all.
    for (std::size_t i = 0; i < engine::kLiveQueueLimit + 2; ++i) input += "queue key Tab\n";
    // 20 ms is longer than one step of about 16.67 ms, so at least one step runs and delivers what
    // is queued.
    input += "wait 20\nqueue key Tab\n";
    harness::ProcessResult r = harness::runBrimble(args({"--headless", "--interactive"}), input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> answers = answerLines(r.out);
    ASSERT_EQ(answers.size(), engine::kLiveQueueLimit + 4);
    EXPECT_EQ(answers[engine::kLiveQueueLimit - 1], R"({"ok":true})");
    for (std::size_t i : {engine::kLiveQueueLimit, engine::kLiveQueueLimit + 1}) {
        EXPECT_NE(answers[i].find("the queue holds 1024 inputs already"), std::string::npos) << answers[i];
    }
    EXPECT_EQ(answers[engine::kLiveQueueLimit + 2], R"({"ok":true})");  // the wait
    EXPECT_EQ(answers.back(), R"({"ok":true})");                        // a step emptied the queue
}

TEST(LiveModeOptions, WantsHeadlessAndNoScript) {
    harness::TempDir temp;
    const auto script = temp.path() / "s.txt";
    { std::ofstream(script) << "wait 1\n"; }
    // The first case lacks --headless, the second adds a script that exists, so a missing file
    // can't be what ends it.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--interactive"}, {"--headless", "--interactive", "--script", script.string()}}) {
        harness::ProcessResult r = harness::runBrimble(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("--interactive"), std::string::npos) << r.err;
        // The refusal goes to standard error alone, so a client reading answers never receives a
        // line that isn't one.
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
