/*
 * Checks replay scripts in two stages: text is parsed into commands, and the commands are then run
 * against an engine. The parser tests need no engine and pin down comments, line numbers and the
 * reason given for a bad line. The run tests let listeners stamp what they hear with the engine's
 * step count, which shows that an input command takes one step and a wait takes as many as its
 * time rounds to. Both stages report failure through an optional error, empty on success.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "engine/ui/alerts.h"
#include "engine_fixture.h"
#include "engine/base/timers.h"
#include "engine/scene/input.h"

namespace {

// Feeds a string to the stream-based parser. `error` is set when a line is bad, and the returned
// list is then empty.
std::vector<engine::ScriptCommand> parse(const std::string& text, std::optional<engine::ScriptError>& error) {
    std::istringstream in(text);
    return engine::parseScript(in, error);
}

}  // namespace

TEST(ScriptParser, ReadsEveryCommandWithCommentsAndBlankLines) {
    std::optional<engine::ScriptError> error;
    auto commands = parse(
        "# a replay\n"
        "wait 500\n"
        "\n"
        "tap 160 240   # the play button\n"
        "down 1 2\nmove 3.5 -4\nup 5 6\ncancel 7 8\n"
        "drag 10 20 30 40 250\n"
        "alert 1\nsuspend\nresume\n"
        "shot out dir/frame 1.png\n"
        "state s.json\n"
        "quit\n",
        error);
    ASSERT_FALSE(error) << error->line << ": " << error->reason;
    ASSERT_EQ(commands.size(), 13u);
    EXPECT_EQ(commands[0].name, "wait");
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].numbers, (std::vector<double>{160, 240}));
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[3].numbers, (std::vector<double>{3.5, -4}));
    EXPECT_EQ(commands[6].numbers.size(), 5u);
    // A path runs to the end of the line, so its spaces need no quotes.
    EXPECT_EQ(commands[10].path, "out dir/frame 1.png");
    EXPECT_EQ(commands[12].name, "quit");
}

// A replay's end is checked when a digest follows its last command that acts on the game.
TEST(ScriptEnd, IsCheckedOnlyByADigestAfterTheLastInput) {
    // Only the form of the digest matters here: the commands are parsed and inspected but not run,
    // so nothing is compared with it.
    const std::string digest = "digest sha256 " + std::string(64, '0') + "\n";
    struct Case {
        std::string text;
        bool checked;
    };
    const std::vector<Case> cases = {
        {"wait 100\ntap 1 2\n" + digest, true},
        {"wait 100\n" + digest + "state -\nshot out.png\n", true},  // only writes what the game shows
        {"wait 100\n" + digest + "wait 100\n", false},               // a digest in the middle
        {"wait 100\n" + digest + "queue key Return\n", false},
        {"wait 100\ntap 1 2\n", false},                               // none at all
        {"wait 100\nquit\n" + digest, false},                         // never reached
        {"", false},
    };
    for (const Case& c : cases) {
        std::optional<engine::ScriptError> error;
        auto commands = parse(c.text, error);
        ASSERT_FALSE(error) << c.text;
        EXPECT_EQ(engine::scriptEndsChecked(commands), c.checked) << c.text;
    }
}

TEST(ScriptParser, AHashStartsACommentOnlyOutsideQuotes) {
    std::optional<engine::ScriptError> error;
    auto commands = parse("shot \"a#b\".png # a comment\nstate x.json#c\nkey Escape#\n", error);
    ASSERT_FALSE(error) << error->line << ": " << error->reason;
    ASSERT_EQ(commands.size(), 3u);
    // The quotes protect the hash but stay part of the path. Outside quotes a hash needs no space
    // before it, as the next two commands show.
    EXPECT_EQ(commands[0].path, "\"a#b\".png");
    EXPECT_EQ(commands[1].path, "x.json");
    EXPECT_EQ(commands[2].word, "Escape");
}

TEST(ScriptParser, FirstBadLineIsReportedWithItsNumberAndReason) {
    struct Case {
        std::string script;
        int line;
        std::string reasonPart;
    };
    // Command and pad button names are matched by case, so `TAP` and `pad A` fail. `restore` is
    // also valid with no argument, which is why `restore now!` is refused for its name and not for
    // having an argument.
    const Case cases[] = {
        {"wait 10\nwiat 10\n", 2, "unknown command 'wiat'"},
        {"tap 10\n", 1, "needs 2 numbers"},
        {"tap 10 20 30\n", 1, "needs 2 numbers"},
        {"\n\nwait ten\n", 3, "'ten' is not a number"},
        {"wait -5\n", 1, "needs a time from 0"},
        {"wait 1e300\n", 1, "needs a time from 0"},
        {"wait 86400001\n", 1, "needs a time from 0"},
        {"drag 1 2 3 4 -1\n", 1, "needs a time from 0"},
        {"drag 1 2 3 4 1e20\n", 1, "needs a time from 0"},
        {"drag 1 2 3 4\n", 1, "needs 5 numbers"},
        {"alert 0\n", 1, "button number"},
        {"alert 1.5\n", 1, "button number"},
        {"shot\n", 1, "needs a file"},
        {"suspend now\n", 1, "takes no arguments"},
        {"minimize 1\n", 1, "takes no arguments"},
        {"restore now!\n", 1, "needs a name of 1 to 32 letters"},
        {"snapshot\n", 1, "needs a name of 1 to 32 letters"},
        {"until settled\n", 1, "'until' needs 'settled' and a time"},
        {"until settled 1e300\n", 1, "'until' needs 'settled' and a time"},
        {"unfocus x\n", 1, "takes no arguments"},
        {"focus 2\n", 1, "takes no arguments"},
        {"tap nan 4\n", 1, "not a number"},
        {"key\n", 1, "needs a key name"},
        {"key Escapee\n", 1, "not a key name"},
        {"key Hyper+Tab\n", 1, "not a key name"},
        {"pad\n", 1, "not a pad button"},
        {"pad z\n", 1, "not a pad button"},
        {"pad A\n", 1, "not a pad button"},
        {"stick 0.5\n", 1, "needs 2 numbers"},
        {"stick 1.5 0\n", 1, "from -1 to 1"},
        {"stick 0 -2\n", 1, "from -1 to 1"},
        {"wait 10\n# fine\nwait 10\nTAP 1 2\n", 4, "unknown command"},
    };
    for (const auto& c : cases) {
        std::optional<engine::ScriptError> error;
        auto commands = parse(c.script, error);
        // Has to be an assertion that leaves the test, because the lines below read through the
        // optional.
        ASSERT_TRUE(error) << c.script;
        EXPECT_EQ(error->line, c.line) << c.script;
        EXPECT_NE(error->reason.find(c.reasonPart), std::string::npos) << c.script << " -> " << error->reason;
        // Holds even where the lines before the bad one were valid, as in the first case, so a
        // script is never run in part.
        EXPECT_TRUE(commands.empty()) << "nothing of a bad script runs";
    }
}

class ScriptRunTest : public enginetest::EngineTest {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns one. The result is the run's own error, empty when every command succeeded.
    std::optional<engine::ScriptError> run(const std::string& text) {
        std::optional<engine::ScriptError> error;
        auto commands = parse(text, error);
        EXPECT_FALSE(error);
        return engine::runScript(eng(), ui().alerts(), commands);
    }
};

TEST_F(ScriptRunTest, WaitAdvancesWholeStepsAndKeepsTimeExact) {
    struct Case {
        double ms;
        std::uint64_t steps;
    };
    // A wait is rounded to the nearest step of 1000/60 ms: 10 ms is 0.6 of a step and becomes 1, 8
    // ms is 0.48 and becomes 0, and 25 ms is 1.5 and becomes 2.
    const Case cases[] = {{1000, 60}, {100, 6}, {10, 1}, {8, 0}, {25, 2}, {60000, 3600}};
    for (const auto& c : cases) {
        // A new engine for each case starts the step count at 0 again.
        makeEngine();
        ASSERT_FALSE(run("wait " + std::to_string(c.ms)));
        EXPECT_EQ(eng().stepCount(), c.steps) << c.ms;
    }
    makeEngine();
    for (int i = 0; i < 60; ++i) ASSERT_FALSE(run("wait 1000"));
    // Sixty waits of 60 steps make 3600 steps. The comparison is exact, so error building up from
    // step to step would show.
    EXPECT_EQ(eng().nowMs(), 60000.0) << "an hour of play still reads whole milliseconds";
}

TEST_F(ScriptRunTest, TouchCommandsDeliverTheirPhasesOneStepEach) {
    std::vector<std::string> phases;
    auto catcher = eng().newRect(eng().stage(), 160, 240, 320, 480, {0, 0, 0, 1});
    catcher->onTouch = [&](const engine::TouchEvent& e) {
        std::ostringstream s;
        s << engine::toString(e.phase) << " " << e.x << "," << e.y << "@" << eng().stepCount();
        phases.push_back(s.str());
        return true;
    };
    // The tap takes steps 1 and 2. The 50 ms drag has three moves, each a third of the way, so
    // from 0,0 to 30,60 it passes 10,20 and 20,40. Its press and release take a step each, which
    // puts the cancel on step 8.
    ASSERT_FALSE(run("tap 10 20\ndrag 0 0 30 60 50\ncancel 5 5\n"));
    EXPECT_EQ(phases, (std::vector<std::string>{"began 10,20@1", "ended 10,20@2", "began 0,0@3", "moved 10,20@4",
                                                 "moved 20,40@5", "moved 30,60@6", "ended 30,60@7",
                                                 "cancelled 5,5@8"}));
}

TEST_F(ScriptRunTest, KeyDeliversOnePressToTheListenerInItsOwnStep) {
    std::vector<std::string> keys;
    eng().setKeyListener([&](const engine::KeyPress& k) {
        keys.push_back(k.describe() + "@" + std::to_string(eng().stepCount()));
    });
    // The wait of 100 ms is 6 steps, so after the keys on steps 1 and 2 the last one lands on step
    // 9. The name reaches the listener in its standard spelling, whatever case the script used.
    ASSERT_FALSE(run("key escape\nkey Shift+Tab\nwait 100\nkey P\n"));
    EXPECT_EQ(keys, (std::vector<std::string>{"Escape@1", "Shift+Tab@2", "P@9"}));
}

TEST_F(ScriptRunTest, PadAndStickDeliverToTheirListenersOneStepEach) {
    std::vector<std::string> heard;
    eng().setPadListener([&](const std::string& b) { heard.push_back(b + "@" + std::to_string(eng().stepCount())); });
    eng().setStickListener([&](engine::Vec2 at) {
        // Cutting to four characters keeps the text short: 0.500000 becomes 0.50 and -1.000000
        // becomes -1.0.
        heard.push_back("stick " + std::to_string(at.x).substr(0, 4) + " " + std::to_string(at.y).substr(0, 4) + "@" +
                        std::to_string(eng().stepCount()));
    });
    ASSERT_FALSE(run("pad a\npad dpup\nstick 0.5 -1\nwait 50\npad rt-off\n"));
    EXPECT_EQ(heard, (std::vector<std::string>{"a@1", "dpup@2", "stick 0.50 -1.0@3", "rt-off@7"}));
}

TEST_F(ScriptRunTest, SuspendStopsTheClockAndResumeRestartsIt) {
    std::vector<engine::AppEvent> events;
    eng().setAppEventListener([&](engine::AppEvent e) { events.push_back(e); });
    int fired = 0;
    eng().timers().start(100, [&](engine::TimerEvent&) { ++fired; }, 0);
    ASSERT_FALSE(run("wait 200\nsuspend\nwait 5000\n"));
    EXPECT_TRUE(eng().suspended());
    EXPECT_EQ(fired, 2);
    double frozenAt = eng().nowMs();
    ASSERT_FALSE(run("resume\nwait 100\n"));
    // The timer keeps its phase across the pause: the 5000 ms spent suspended bring no ticks, then
    // or later, and the next one comes after the resume.
    EXPECT_EQ(fired, 3);
    // The extra step belongs to the `resume` command, which moves the clock as well as the wait
    // does.
    EXPECT_NEAR(eng().nowMs(), frozenAt + 100 + engine::kStepMs, 1e-6);
    EXPECT_EQ(events, (std::vector<engine::AppEvent>{engine::AppEvent::suspend, engine::AppEvent::resume}));
}

TEST_F(ScriptRunTest, WindowCommandsDeliverTheirWindowEventsOneStepEach) {
    std::vector<std::string> heard;
    eng().setWindowEventListener([&](engine::WindowEvent e) {
        heard.push_back(std::string(engine::toString(e)) + "@" + std::to_string(eng().stepCount()));
    });
    ASSERT_FALSE(run("unfocus\nfocus\nminimize\nwait 1000\nrestore\n"));
    // Steps are still counted while the window is minimised: 3 commands and 60 waiting steps put
    // the restore on step 64, although the clock moved for only 3 of them.
    EXPECT_EQ(heard, (std::vector<std::string>{"focusLost@1", "focusGained@2", "minimized@3", "restored@64"}));
    EXPECT_FALSE(eng().suspended());
    EXPECT_NEAR(eng().nowMs(), 3 * engine::kStepMs, 1e-6) << "minimised for a second of steps, the clock stood still";
}

TEST_F(ScriptRunTest, StateWritesTheDumpAndQuitStopsTheScript) {
    auto file = temp_.path() / "state.json";
    ASSERT_FALSE(run("wait 100\nstate " + file.string() + "\nquit\nwait 1000\n"));
    std::ifstream in(file);
    nlohmann::json s = nlohmann::json::parse(in);
    EXPECT_DOUBLE_EQ(s["timeMs"].get<double>(), 100);
    // No scene is showing and no state provider is set, yet each section has its key, so a reader
    // of the dump can rely on finding them.
    for (const char* key : {"scene", "popup", "session", "alerts", "objects", "level"}) {
        EXPECT_TRUE(s.contains(key)) << key;
    }
    // The 100 ms wait accounts for all 6 steps; writing the state and quitting take none.
    EXPECT_EQ(eng().stepCount(), 6u) << "nothing after quit ran";
}

TEST_F(ScriptRunTest, StateOfTextThatIsNotUtf8IsStillWritten) {
    // The bytes ff and fe never occur in UTF-8, so a strict JSON writer would reject this text.
    eng().newText(eng().stage(), std::string("bad \xff\xfe text"), 100, 100, "DroidSans-Bold", 12);
    auto file = temp_.path() / "state.json";
    ASSERT_FALSE(run("state " + file.string() + "\n"));
    std::ifstream in(file);
    nlohmann::json s = nlohmann::json::parse(in);
    // Only the valid beginning is compared; what stands in for the bad bytes is left open.
    EXPECT_EQ(s["objects"][0]["text"].get<std::string>().substr(0, 4), "bad ");
}

TEST_F(ScriptRunTest, FailingCommandsReportTheirLine) {
    // The script parses, since 1 is a valid button number. It fails only when run, because no
    // alert is open to be answered.
    auto error = run("wait 10\nalert 1\n");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2);
    EXPECT_NE(error->reason.find("no alert"), std::string::npos) << error->reason;

    error = run("state " + (temp_.path() / "missing-dir" / "s.json").string() + "\n");
    ASSERT_TRUE(error);
    EXPECT_NE(error->reason.find("cannot write"), std::string::npos) << error->reason;
}

TEST(KeyNames, ReadAsSdlNamesTheyAreWithModifiers) {
    struct Case {
        std::string text;
        std::string name;
        bool shift, ctrl, alt;
    };
    // Modifiers combine and are read in any case. A plus sign may also belong to the key itself,
    // as in `Keypad +`, so the text cannot simply be split at each one.
    const Case cases[] = {
        {"Escape", "Escape", false, false, false},
        {"escape", "Escape", false, false, false},
        {"Return", "Return", false, false, false},
        {"p", "P", false, false, false},
        {"F11", "F11", false, false, false},
        {"Shift+Tab", "Tab", true, false, false},
        {"alt+return", "Return", false, false, true},
        {"Ctrl+Shift+Left", "Left", true, true, false},
        {"Keypad +", "Keypad +", false, false, false},
    };
    for (const auto& c : cases) {
        auto key = engine::parseKeyPress(c.text);
        ASSERT_TRUE(key) << c.text;
        EXPECT_EQ(key->name, c.name) << c.text;
        EXPECT_EQ(key->shift, c.shift) << c.text;
        EXPECT_EQ(key->ctrl, c.ctrl) << c.text;
        EXPECT_EQ(key->alt, c.alt) << c.text;
    }
    EXPECT_EQ(engine::parseKeyPress("Shift+Tab")->describe(), "Shift+Tab");
    // A modifier with no key after it is refused, as is an unknown modifier before a valid key.
    for (const char* bad : {"", "Nosuch", "Shift+", "Meta+P"}) EXPECT_FALSE(engine::parseKeyPress(bad)) << bad;
}
