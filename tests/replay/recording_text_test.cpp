// The text forms a recording is made of: the digest, base64 copies, the wait between
// inputs, touch coordinates that read back exactly, inputs that share a step, the size
// limit, and the script lines the language gained for a recording.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/base64.h"
#include "engine/core/engine.h"
#include "engine/base/parse_number.h"
#include "engine/automation/recorder.h"
#include "engine/automation/script.h"
#include "engine/base/sha256.h"
#include "engine/net/http_answers.h"
#include "game/replay/recording_head.h"
#include "harness/headless_game.h"

namespace {

TEST(Sha256, KnownDigests) {
    // SHA-256 works on 64-byte blocks and adds one marker byte and an 8-byte length. The 56-byte
    // text thus needs 65 bytes and spills into a second block. The 1000-byte text fills 15 whole
    // blocks (960 bytes) and leaves 40 bytes for the last one.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first padded block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(engine::sha256Hex(text), digest) << text.size() << " bytes";
}

TEST(Base64, RoundTripsEveryLengthAndEveryByte) {
    std::string bytes;
    // The string holds each byte value once, zero included, so a codec that stopped at a NUL or
    // mishandled a negative char would fail the whole-string check.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (std::size_t n = 0; n <= 8; ++n) {
        // Lengths 0 to 8 cover each remainder modulo 3, and so each padding form. The slice ends
        // before byte 250, so its bytes are high ones: for n = 8 it holds 242 to 249.
        const std::string part = bytes.substr(250 - n, n);
        EXPECT_EQ(engine::base64Decode(engine::base64Encode(part)), part) << n;
    }
    EXPECT_EQ(engine::base64Decode(engine::base64Encode(bytes)), bytes);
    EXPECT_EQ(engine::base64Encode("Man"), "TWFu");
    EXPECT_EQ(engine::base64Encode("Ma"), "TWE=");
    EXPECT_EQ(engine::base64Encode("M"), "TQ==");
}

TEST(Base64, RefusesWhatIsNotBase64) {
    // The cases are, in order: a length that is not a multiple of four, padding before a data
    // character, a single data character with too few bits for a byte, a character outside the
    // alphabet, and data after the padding.
    for (const char* bad : {"TWF", "TW=u", "T===", "TWF!", "TQ=A"}) EXPECT_FALSE(engine::base64Decode(bad)) << bad;
}

// The number of steps a written wait makes again, the way the script reads it.
std::uint64_t stepsOfWaitLine(const std::string& line) {
    double ms = 0;
    // Dropping five characters removes "wait " and leaves the number. EXPECT does not stop the
    // helper, so a line that fails to parse goes on with ms at 0 and gives 0 steps, which no
    // caller expects.
    EXPECT_TRUE(engine::parseNumber(line.substr(5), ms)) << line;
    // Rounding to the nearest step absorbs the decimals lost in writing: 16.667 ms is slightly
    // more than one step and still gives 1. Truncating would lose a step whenever the written time
    // was rounded down, as 33.333 is for two steps.
    return static_cast<std::uint64_t>(std::llround(ms / engine::kStepMs));
}

TEST(WaitLine, GivesBackExactlyItsSteps) {
    for (std::uint64_t steps = 1; steps < 400; ++steps) EXPECT_EQ(stepsOfWaitLine(engine::waitScriptLine(steps)), steps);
    // Long waits show that the rounding error does not grow with the count. At 60 steps a second,
    // 5183999 is one step short of 24 hours.
    for (std::uint64_t steps : {59999ULL, 360001ULL, 5183999ULL}) {
        EXPECT_EQ(stepsOfWaitLine(engine::waitScriptLine(steps)), steps);
    }
    // Three steps are exactly 50 ms and are written without decimals, while a single step is
    // rounded to three.
    EXPECT_EQ(engine::waitScriptLine(3), "wait 50");
    EXPECT_EQ(engine::waitScriptLine(60), "wait 1000");
    EXPECT_EQ(engine::waitScriptLine(1), "wait 16.667");
}

TEST(TouchLine, CoordinatesReadBackAsTheSameFloat) {
    // The list mixes whole numbers with values that short decimal text would lose: one third, the
    // float just below 320, a negative and a very small number. The y coordinate, 480 - x, adds a
    // second set of awkward values.
    const float values[] = {0.f, 160.f, 1.f / 3.f, 319.99998f, -1.f, 105.555557f, 1e-7f};
    for (float x : values) {
        const std::string line = engine::touchScriptLine(engine::TouchPhase::moved, x, 480.f - x);
        std::istringstream words(line);
        std::string name, xs, ys;
        words >> name >> xs >> ys;
        EXPECT_EQ(name, "move");
        double rx = 0, ry = 0;
        ASSERT_TRUE(engine::parseNumber(xs, rx) && engine::parseNumber(ys, ry)) << line;
        // The text is parsed as a double and narrowed again. Comparing with == is intended,
        // because a replay needs the identical float and not a close one.
        EXPECT_EQ(static_cast<float>(rx), x) << line;
        EXPECT_EQ(static_cast<float>(ry), 480.f - x) << line;
    }
    EXPECT_EQ(engine::touchScriptLine(engine::TouchPhase::began, 10, 20), "down 10 20");
    EXPECT_EQ(engine::touchScriptLine(engine::TouchPhase::ended, 10, 20), "up 10 20");
    EXPECT_EQ(engine::touchScriptLine(engine::TouchPhase::cancelled, -1, -1), "cancel -1 -1");
}

// Every kind of input the engine delivers is written as the line that gives it again, and
// that line reads back as a script command.
TEST(RecordingText, EveryKindOfInputIsTheScriptLineThatGivesItAgain) {
    engine::KeyPress shiftTab{"Tab"};
    shiftTab.shift = true;
    const std::vector<std::pair<engine::InputValue, std::string>> cases = {
        {engine::TouchInput{engine::TouchPhase::began, 12.5f, 300}, "down 12.5 300"},
        {engine::TouchInput{engine::TouchPhase::moved, 0.1f, 479}, "move 0.100000001 479"},
        {engine::TouchInput{engine::TouchPhase::cancelled, -1, -1}, "cancel -1 -1"},
        {shiftTab, "key Shift+Tab"},
        {engine::PadInput{"rt-off"}, "pad rt-off"},
        {engine::StickInput{0.5f, -1}, "stick 0.5 -1"},
        {engine::AppEvent::suspend, "suspend"},
        {engine::AppEvent::resume, "resume"},
        {engine::AppEvent::exit, "exit"},
        {engine::WindowEvent::minimized, "minimize"},
        {engine::WindowEvent::restored, "restore"},
        {engine::WindowEvent::focusLost, "unfocus"},
        {engine::WindowEvent::focusGained, "focus"},
        {engine::AlertPressInput{2}, "alert 2"},
        {engine::TextInput{"Tall Order"}, "text Tall Order"},
    };
    for (const auto& [input, line] : cases) {
        EXPECT_EQ(engine::inputScriptLine(input), line);
        std::optional<engine::ScriptError> error;
        // Each line goes through the parser alone, with a fresh error per case, so one bad line
        // cannot affect the next.
        auto command = engine::parseScriptLine(line, 1, error);
        EXPECT_FALSE(error) << line << ": " << error->reason;
        ASSERT_TRUE(command) << line;
        // For a one-word line such as `suspend`, find returns npos and substr gives the whole
        // line, so the same check serves lines with and without arguments.
        EXPECT_EQ(command->name, line.substr(0, line.find(' '))) << line;
    }
}

// The recorder hears the engine's own values: a network answer is written as `answer`,
// before the inputs of the step it reached the game in, or at once outside a step.
TEST(RecordingText, TheRecorderWritesTheEnginesInputsAndAnswers) {
    harness::TempDir temp;
    const auto file = temp.path() / "r.replay";
    engine::SessionRecorder r;
    ASSERT_TRUE(r.open(file, {"seed 1"}));
    engine::NetworkAnswer blocking;
    blocking.order = 1;
    blocking.ok = true;
    blocking.status = 200;
    // Nothing has been stepped yet, so this answer is written right after the head, with no wait
    // before it.
    r.onAnswerBetweenSteps(0, blocking);
    r.onInput(2, engine::TouchInput{engine::TouchPhase::began, 1, 2});
    engine::NetworkAnswer failed;
    failed.order = 2;
    failed.status = 404;
    // The answer is reported after the touch of step 2 but must be written before it. The recorder
    // therefore has to hold a step's inputs back until the step is over. The wait before both
    // lines is the quiet step 1.
    r.onAnswer(2, failed);
    // Step 3 ran without input, so one wait comes before the alert. finish(3) then finds no steps
    // left to wait for and writes the digest at once.
    r.onInputBetweenSteps(3, engine::AlertPressInput{1});
    r.finish(3, "sha256 x");
    EXPECT_EQ(harness::readFile(file), "seed 1\nanswer 1 ok 200\nwait 16.667\nanswer 2 failed 404\ndown 1 2\n"
                                       "wait 16.667\nalert 1\ndigest sha256 x\n");
}

class SessionRecorderTest : public ::testing::Test {
protected:
    // temp_ must stay declared before file_, because members are initialised in declaration order
    // and file_ is built from temp_.path().
    harness::TempDir temp_;
    std::filesystem::path file_ = temp_.path() / "r.replay";

    std::vector<std::string> lines() {
        std::istringstream in(harness::readFile(file_));
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }
};

TEST_F(SessionRecorderTest, WaitsBetweenInputsQueuesThoseOfOneStepAndEndsWithTheDigest) {
    engine::SessionRecorder r;
    ASSERT_TRUE(r.open(file_, {"seed 4"}));
    // An input line takes a step of its own when replayed, so only steps 1 to 3 become the wait of
    // 50 ms and the touch itself makes step 4.
    r.delivered(4, "down 1 2");       // after 3 quiet steps
    r.delivered(5, "move 2 2");
    // Of two inputs in one step, the earlier gets `queue` and the last stays plain, since the
    // plain line is the one that runs the step. Without the prefix the replay would spend two
    // steps on them.
    r.delivered(5, "up 2 2");         // the same step
    // An act between steps takes no step. Steps 6, 7 and 8 are therefore all in the wait before
    // it, and the key in step 9 follows with no wait.
    r.actedBetweenSteps(8, "alert 1");
    r.delivered(9, "key Escape");     // right after the alert
    // The quiet steps 10 to 12 are written before the digest, so that a replay has run just as
    // many steps when it compares.
    r.finish(12, "sha256 ab");
    EXPECT_EQ(lines(), (std::vector<std::string>{"seed 4", "wait 50", "down 1 2", "queue move 2 2", "up 2 2",
                                                 "wait 50", "alert 1", "key Escape", "wait 50", "digest sha256 ab"}));
}

TEST_F(SessionRecorderTest, NetworkAnswersComeBeforeTheStepTheyReachedTheGameIn) {
    engine::SessionRecorder r;
    ASSERT_TRUE(r.open(file_, {"seed 4"}));
    r.actedBetweenSteps(0, "answer 1 ok 200");  // a blocking check at start-up
    // An answer does not take a step by itself. Step 1 is thus counted in the wait after it: steps
    // 1, 2 and 3 give 50 ms before the inputs of step 4.
    r.answered(1, "answer 2 ok 200 eA==");      // a step with an answer only
    r.delivered(4, "down 1 2");
    r.answered(4, "answer 3 failed 404");       // delivered after the step's input
    r.answered(4, "answer 4 ok 200");
    // Steps 5 and 6 come before this answer as 33.333 ms. Step 7, which it reached the game in,
    // belongs to the wait after it, together with 8 and 9.
    r.answered(7, "answer 5 ok 204");
    r.finish(9, "sha256 ab");
    EXPECT_EQ(lines(), (std::vector<std::string>{"seed 4", "answer 1 ok 200", "answer 2 ok 200 eA==", "wait 50",
                                                 "answer 3 failed 404", "answer 4 ok 200", "down 1 2", "wait 33.333",
                                                 "answer 5 ok 204", "wait 50", "digest sha256 ab"}));
}

TEST_F(SessionRecorderTest, StopsAtItsLimitAndSaysSoWithoutADigest) {
    engine::SessionRecorder r;
    ASSERT_TRUE(r.open(file_, {"seed 4"}, 200));
    // Each line takes 13 bytes with its newline, so a hundred of them would need 1300 and pass the
    // limit of 200 early on.
    for (std::uint64_t step = 1; step <= 100; ++step) r.delivered(step, "move 100 100");
    r.finish(200, "sha256 ab");
    EXPECT_TRUE(r.stopped());
    const std::vector<std::string> all = lines();
    ASSERT_GE(all.size(), 2u);
    EXPECT_NE(all.back().find("stopped here"), std::string::npos) << all.back();
    // The closing notice may go past the limit, so its length and newline are allowed on top of
    // the 200 bytes.
    EXPECT_LE(harness::readFile(file_).size(), 200u + all.back().size() + 1);
    // finish was given a digest, but a cut recording must not carry it: the digest belongs to the
    // end of the session, which the recorded lines no longer reach.
    for (const auto& line : all) EXPECT_EQ(line.rfind("digest", 0), std::string::npos);
}

TEST_F(SessionRecorderTest, AFileThatCannotBeWrittenIsSaid) {
    engine::SessionRecorder r;
    // open does not create parent directories. It reports the failure by returning false.
    EXPECT_FALSE(r.open(temp_.path() / "missing-dir" / "r.replay", {}));
}

struct LineCase {
    const char* text;
    const char* errorPart;  // nullptr: a good line
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class RecordingLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordingLines, ParseOrSayWhy) {
    const LineCase c = GetParam();
    std::istringstream in(c.text);
    std::optional<engine::ScriptError> error;
    // Unlike a full read of a head, this runs the parser alone. The expected reasons, including
    // the one for a head command after an ordinary one, must come from there.
    engine::parseScript(in, error, game::recordingHeadCommands());
    // A null errorPart has to be handled before the last check, since string::find does not accept
    // a null pointer.
    if (!c.errorPart) {
        EXPECT_FALSE(error) << error->reason;
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_NE(error->reason.find(c.errorPart), std::string::npos) << error->reason;
}

// `queue` accepts a single raw input, so `tap`, `wait` and another `queue` are refused behind it.
// Statuses 0 and 503 are accepted with `failed`, while the four-digit 1000 is not. `aGk` fails
// only because its padding is missing.
INSTANTIATE_TEST_SUITE_P(
    Lines, RecordingLines,
    ::testing::Values(
        LineCase{"exit", nullptr}, LineCase{"exit now", "takes no arguments"},
        LineCase{"queue down 1 2\nqueue key Escape\nqueue suspend\nqueue exit\nup 1 2", nullptr},
        LineCase{"queue", "needs an input"}, LineCase{"queue tap 1 2", "'queue' takes one input"},
        LineCase{"queue wait 10", "'queue' takes one input"}, LineCase{"queue queue down 1 2", "takes one input"},
        LineCase{"queue down 1", "needs 2 numbers"}, LineCase{"key Repeat+Left", nullptr},
        LineCase{"digest sha256 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", nullptr},
        LineCase{"digest md5 e3b0c44298fc1c149afbf4c8996fb924", "needs 'sha256'"},
        LineCase{"digest sha256 E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855", "lower-case"},
        LineCase{"digest", "'digest' needs"},
        LineCase{"version 1.0.0\nseed 7\nscene balance_menu\nsettings {}\nrecord 1 1 1 0 0 0 0 0 0 null\nwait 10",
                 nullptr},
        LineCase{"seed -1", "whole number"}, LineCase{"seed", "'seed' needs"},
        LineCase{"answer 1 ok 200\nanswer 2 failed 0\nanswer 3 ok 200 aGk=\nanswer 4 failed 503 aGk=", nullptr},
        LineCase{"answer 0 ok 200", "order number from 1"}, LineCase{"answer ok 200", "order number"},
        LineCase{"answer 1 fine 200", "'ok' or 'failed'"}, LineCase{"answer 1 ok", "HTTP status"},
        LineCase{"answer 1 ok 1000", "HTTP status"}, LineCase{"answer 1 ok 200 aGk", "not base64"},
        LineCase{"answer 1 ok 200 aGk= aGk=", "one base64 word"}, LineCase{"connectivity beside", nullptr},
        LineCase{"wait 10\nconnectivity wait", "belongs to the head"},
        LineCase{"wait 10\nseed 7", "belongs to the head"}, LineCase{"tap 1 2\nfile gameData.txt \"\"", "head"}));

TEST(KeyRepeat, ARepeatedKeyIsWrittenAndReadBack) {
    // The last of the four flags is `repeat`. It has to survive the text form, or a held key would
    // replay as a fresh press.
    engine::KeyPress held{"Left", false, false, false, true};
    EXPECT_EQ(held.describe(), "Repeat+Left");
    auto back = engine::parseKeyPress(held.describe());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->repeat);
    EXPECT_EQ(back->name, "Left");
    EXPECT_FALSE(engine::parseKeyPress("Left")->repeat);
}

}  // namespace
