// The real binary, end to end, through the automation interface.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "harness/headless_game.h"

namespace {

// Each test gets a fresh fixture object, and with it its own temporary directory and settings
// file, so files written by one test are not there for the next.
class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override { settings_ = harness::writeTestSettings(temp_.path() / "links.json"); }

    // Common arguments for a headless run: data and temporary files stay under temp_, and a fixed
    // seed keeps random draws the same from run to run. It needs settings_, which SetUp fills, so
    // call it from a test body. The extra options go last.
    std::vector<std::string> headless(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--data-dir", (temp_.path() / "data").string(), "--temp-dir",
                                      (temp_.path() / "tmp").string(), "--settings", settings_.string(),
                                      "--seed", "5"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    harness::TempDir temp_;
    std::filesystem::path settings_;
};

}  // namespace

TEST_F(BinaryTest, ScriptRunsThenExitsZeroWithStateAndTrace) {
    auto state = temp_.path() / "state.json";
    auto trace = temp_.path() / "trace.jsonl";
    auto shot = temp_.path() / "menu.png";
    // A script named "-" is read from standard input, which is the second argument here.
    auto result = harness::runBrimble(headless({"--trace", trace.string(), "--script", "-"}),
                                      "wait 1000\nstate " + state.string() + "\nshot " + shot.string() + "\n");
    // The checks below read files the script writes, so a failed run has to end the test here,
    // with its error text shown.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::ifstream in(state);
    nlohmann::json s = nlohmann::json::parse(in);
    EXPECT_EQ(s["scene"], "balance_menu");
    // Game time is exactly what the script waited for; writing the state does not advance it.
    EXPECT_NEAR(s["timeMs"].get<double>(), 1000, 1e-9);
    EXPECT_TRUE(s["session"].is_object());
    EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
    // The first line of the trace is the change to the first scene.
    std::ifstream traceIn(trace);
    std::string line;
    // Without this flag a trace holding no scene event would pass, since the loop would simply run
    // out of lines.
    bool sawScene = false;
    while (std::getline(traceIn, line)) {
        auto e = nlohmann::json::parse(line);
        ASSERT_TRUE(e.contains("timeMs") && e.contains("event")) << line;
        if (e["event"] == "scene") {
            sawScene = true;
            EXPECT_EQ(e["name"], "balance_menu");
            break;
        }
    }
    EXPECT_TRUE(sawScene);
}

TEST_F(BinaryTest, ScriptFileAndSceneOptionAreHonoured) {
    auto script = temp_.path() / "script.txt";
    auto state = temp_.path() / "state.json";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(script) << "wait 500\nstate " << state.string() << "\n";
    auto result = harness::runBrimble(headless({"--scene", "balance_levelSelection", "--script", script.string()}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::ifstream in(state);
    EXPECT_EQ(nlohmann::json::parse(in)["scene"], "balance_levelSelection");
}

TEST_F(BinaryTest, FailuresExitNonZeroWithAClearMessage) {
    auto marker = temp_.path() / "must-not-exist.json";
    const auto fifo = temp_.path() / "pipe";
    // Nothing ever writes to this pipe, so a plain open for reading would block and hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto bigScript = temp_.path() / "big.txt", bigSettings = temp_.path() / "big.json";
    // One byte over the 4 MiB limit.
    std::ofstream(bigScript) << std::string(4 * 1024 * 1024 + 1, '#');
    // The JSON is well formed, so its size alone is the reason to refuse it: the value fills 256
    // KiB by itself and the 8 characters around it push the file over.
    std::ofstream(bigSettings) << "{\"x\":\"" << std::string(256 * 1024, 'x') << "\"}";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
        int exitCode;
        std::string errPart;
    };
    // Rows about --settings, unknown options or a missing --headless spell out their arguments,
    // because headless() would add --headless and a settings file of its own. The number that
    // opens a script error is the line, counted from 1.
    const std::vector<Case> cases = {
        {"typo late in the script", headless({"--script", "-"}),
         "state " + marker.string() + "\nwait 10\nwait 10\nwiat 10\n", 2, "4: unknown command 'wiat'"},
        {"press with no alert", headless({"--script", "-"}), "wait 100\nalert 1\n", 2, "2: no alert is open"},
        {"unknown scene", headless({"--scene", "balance_level99"}), "", 2, "balance_level99"},
        {"unreadable settings", {"--headless", "--settings", (temp_.path() / "nope.json").string()}, "", 2,
         "nope.json"},
        {"unknown option", {"--headless", "--frobnicate"}, "", 2, "--frobnicate"},
        {"missing script file", headless({"--script", (temp_.path() / "none.txt").string()}), "", 2, "none.txt"},
        {"script without headless", {"--script", "-"}, "", 2, "--headless"},
        {"unwritable trace", headless({"--trace", (temp_.path() / "no-dir" / "t.jsonl").string()}), "", 2,
         "t.jsonl"},
        // Files that would never end, or block for ever, are refused before they are read.
        {"endless script", headless({"--script", "/dev/zero"}), "", 2, "/dev/zero is not a regular file"},
        {"endless settings", {"--headless", "--settings", "/dev/zero"}, "", 2, "/dev/zero: it is not a regular file"},
        {"script in a FIFO", headless({"--script", fifo.string()}), "", 2, "is not a regular file"},
        {"settings in a FIFO", {"--headless", "--settings", fifo.string()}, "", 2, "is not a regular file"},
        {"oversized script", headless({"--script", bigScript.string()}), "", 2, "is larger than 4 MiB"},
        {"oversized settings", {"--headless", "--settings", bigSettings.string()}, "", 2, "is larger than 256 KiB"},
        {"oversized script on standard input", headless({"--script", "-"}), std::string(5 * 1024 * 1024, '#'), 2,
         "standard input is larger than 4 MiB"},
    };
    for (const auto& c : cases) {
        auto result = harness::runBrimble(c.args, c.script);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        // Only a part of the message is compared, so the wording around it may change without
        // breaking this table.
        EXPECT_NE(result.err.find(c.errPart), std::string::npos) << c.name << ": " << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a bad script runs nothing at all";
}

// The whole of standard error: the game's own messages start with its name; a script's
// bad line is told by its number alone.
TEST_F(BinaryTest, MessagesOnStandardErrorNameTheGame) {
    // Unlike the table above, these texts are compared whole, down to the final newline. Adding or
    // renaming a scene therefore means updating the list here. It is sorted as text, which puts
    // balance_level10 before balance_level2.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string script;
        std::string err;
    } cases[] = {
        {"script without headless", {"--script", "-"}, "", "brimble: --script runs only with --headless\n"},
        {"unknown option", {"--headless", "--frobnicate"}, "",
         "brimble: unknown option '--frobnicate' (brimble --help lists the options)\n"},
        {"unknown scene", headless({"--scene", "nope", "--script", "-"}), "",
         "brimble: unknown scene \"nope\" (the scenes: balance_daily, balance_endless, balance_endlessHub, "
         "balance_help, balance_level1, balance_level10, "
         "balance_level11, balance_level12, balance_level13, balance_level14, balance_level15, balance_level2, "
         "balance_level3, balance_level4, balance_level5, balance_level6, balance_level7, balance_level8, "
         "balance_level9, balance_levelEditor, balance_levelSelection, balance_menu, balance_packLevel, balance_packLevels, balance_packs, "
         "balance_scores, level12Hint, level1Hint, level2Hint, level5Hint)\n"},
        {"bad script line", headless({"--script", "-"}), "wait 10\nwiat 10\n", "2: unknown command 'wiat'\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(harness::runBrimble(c.args, c.script).err, c.err) << c.name;
}

TEST_F(BinaryTest, MissingAssetIsAClearErrorWithExitCodeThree) {
    auto emptyAssets = temp_.path() / "no-assets";
    std::filesystem::create_directories(emptyAssets);
    // The levels are there beside it: only the artwork is missing.
    std::filesystem::create_directories(temp_.path() / "levels");
    // Without this copy the run could fail over the missing levels instead, and the test would not
    // show what missing artwork does.
    std::filesystem::copy_file(std::filesystem::path(BRIMBLE_BUILD_DIR) / "levels" / "brimble.json",
                               temp_.path() / "levels" / "brimble.json");
    // The third argument sets environment variables for the run; this one points the game at the
    // empty directory.
    auto result = harness::runBrimble(headless({"--script", "-"}), "wait 100\n",
                                      {{"BRIMBLE_ASSETS", emptyAssets.string()}});
    // Code 3 keeps missing assets apart from bad options and scripts, which exit with 2.
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find(emptyAssets.string()), std::string::npos) << result.err;
}

TEST_F(BinaryTest, HelpPrintsTheUsage) {
    auto result = harness::runBrimble({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("--headless"), std::string::npos);
    // The usage covers the script commands as well as the command-line options.
    EXPECT_NE(result.out.find("drag X1 Y1 X2 Y2 MS"), std::string::npos);
}

TEST_F(BinaryTest, EverySeedReplaysExactlyZeroToo) {
    // A level draws its pieces at random; the stack after a while of play shows the draws.
    auto levelAfterPlay = [&](const std::string& seed, const std::string& run) {
        // The run name gives each run its own state file and data directory, so nothing saved by
        // one run can affect the next. The arguments are written out because headless() fixes the
        // seed at 5.
        auto state = temp_.path() / (run + ".json");
        std::vector<std::string> args{"--headless", "--data-dir", (temp_.path() / run).string(), "--temp-dir",
                                      (temp_.path() / "tmp").string(), "--settings", settings_.string(),
                                      "--seed", seed, "--scene", "balance_level3", "--script", "-"};
        // Level 3 starts behind a gate, so the script taps once before the long wait in which
        // pieces are drawn.
        auto result = harness::runBrimble(args, "wait 500\ntap 160 310\nwait 20000\nstate " + state.string() + "\n");
        // This has to be EXPECT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns JSON.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::ifstream in(state);
        return nlohmann::json::parse(in)["level"];
    };
    nlohmann::json first = levelAfterPlay("0", "a");
    // Two missing levels would both be null and compare equal, so the first must be a real object
    // before the comparisons mean anything.
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["state"], "playing");
    EXPECT_EQ(levelAfterPlay("0", "b"), first) << "--seed 0 is a seed like any other, not the wall clock";
    // This guards the check above: if the seed were ignored and the draws were fixed, equal runs
    // would prove nothing.
    EXPECT_NE(levelAfterPlay("1", "c"), first) << "the draws depend on the seed";
}
