// The game's command line: every option read, and each bad one refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/script_grammar.h"
#include "game/app/command_line.h"
#include "game/app/scene_catalogue.h"
#include "game/replay/recording_head.h"

namespace {

// Calls the game's parser as main would, with the program name at index 0 and the options after
// it. The strings are a by-value copy, so data() gives writable buffers that live until the
// return. The array has no closing null pointer, unlike main's argv, so the count passed is its
// only bound.
game::CommandLine parseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "brimble");
    // The pointers are gathered only after the insert above, because growing args can move the
    // strings and leave earlier pointers dangling.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return game::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ParsesEveryOption) {
    auto cl = parseArgs({"--headless", "--script", "-", "--scene", "balance_level7", "--data-dir", "/d", "--temp-dir",
                         "/t", "--settings", "/s.json", "--seed", "42", "--trace", "/tr.jsonl", "--scale", "2"});
    EXPECT_TRUE(cl.headless);
    // A lone dash is taken as the option's value although it begins like an option.
    EXPECT_EQ(cl.script, "-");
    EXPECT_EQ(cl.scene, "balance_level7");
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/d"));
    EXPECT_EQ(cl.tempDir, std::filesystem::path("/t"));
    EXPECT_EQ(cl.settings, std::filesystem::path("/s.json"));
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.trace, std::filesystem::path("/tr.jsonl"));
    EXPECT_FLOAT_EQ(cl.scale, 2);
    EXPECT_FALSE(cl.help);

    auto plain = parseArgs({});
    EXPECT_FALSE(plain.headless);
    // Without --script the member tests false, so a run with no script can be told from one that
    // was given a value.
    EXPECT_FALSE(plain.script);
    // The default scale is 1; an explicit 0 is refused in the next test.
    EXPECT_FLOAT_EQ(plain.scale, 1);
    EXPECT_TRUE(parseArgs({"--help"}).help);
}

TEST(CommandLine, RejectsBadOptionsWithAMessage) {
    // A misspelt option, a missing value, a negative seed and a stray word are all refused.
    // "12abc" begins with digits, so a parser that stopped at the first letter would wrongly read
    // 12. Zero is a readable number but no valid scale, and an empty scene name counts as a bad
    // value.
    const std::vector<std::vector<std::string>> cases = {
        {"--headles"}, {"--seed"}, {"--seed", "-3"}, {"--seed", "12abc"}, {"--scale", "0"},
        {"--scale", "x"}, {"--script"}, {"--scene", ""}, {"extra"},
    };
    for (const auto& args : cases) {
        EXPECT_THROW(parseArgs(args), std::invalid_argument) << args[0];
    }
    try {
        parseArgs({"--bogus"});
    } catch (const std::invalid_argument& e) {
        // The message has to repeat the option as it was typed, so that the player sees which word
        // was refused.
        EXPECT_NE(std::string(e.what()).find("--bogus"), std::string::npos);
    }
    EXPECT_NE(game::usage(game::recordingHeadCommands()).find("--headless"), std::string::npos);
}

TEST(DesktopCommandLine, FullScreenWindowedAndVersion) {
    EXPECT_FALSE(parseArgs({}).fullscreen) << "unset: the remembered choice decides";
    // Full screen has three states: unset, true and false. These lines compare with a value
    // because --windowed is a choice of its own, not the same as giving neither option.
    EXPECT_EQ(parseArgs({"--fullscreen"}).fullscreen, true);
    EXPECT_EQ(parseArgs({"--windowed"}).fullscreen, false);
    EXPECT_EQ(parseArgs({"--windowed", "--windowed"}).fullscreen, false);
    EXPECT_TRUE(parseArgs({"--version"}).version);
    EXPECT_FALSE(parseArgs({}).version);
    // Repeating one mode is harmless, but naming both is refused in either order, so the last one
    // does not simply win.
    EXPECT_THROW(parseArgs({"--fullscreen", "--windowed"}), std::invalid_argument);
    EXPECT_THROW(parseArgs({"--windowed", "--fullscreen"}), std::invalid_argument);
    for (const char* option : {"--fullscreen", "--windowed", "--version"}) {
        EXPECT_NE(game::usage(game::recordingHeadCommands()).find(option), std::string::npos) << option;
    }
}

// --help lists the script language from the grammar's table, the game's head with it.
TEST(CommandLine, TheUsageListsTheScriptGrammarsTable) {
    // The expected text comes from the same grammar function and commands, and has to appear in
    // the usage as one unbroken block. A new command in the table therefore needs no edit here.
    const std::string grammar = engine::scriptUsageText(game::recordingHeadCommands());
    EXPECT_NE(game::usage(game::recordingHeadCommands()).find(grammar), std::string::npos) << grammar;
    const auto head = engine::scriptUsageRows(engine::UsageGroup::head, game::recordingHeadCommands());
    // This stops the test on a wrong count, since the rows are read by index below.
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(head[0], "version TEXT | seed N | draws N | scene NAME");
    EXPECT_EQ(head[3], "day DATE | score endless|daily METRES PIECES SECONDS DATE");
    // Called without the game's commands the head group is empty, so its rows come only from that
    // argument.
    EXPECT_EQ(engine::scriptUsageRows(engine::UsageGroup::head), std::vector<std::string>{}) << "the engine has none";
}

}  // namespace

// --help names every scene --scene takes, from the catalogue, and what the manual page
// lists besides the options: the keys, the gamepad, the files and the environment.
TEST(CommandLine, TheUsageListsTheScenesKeysFilesAndEnvironment) {
    const std::string text = game::usage(game::recordingHeadCommands());
    // The character after the name matters because some names begin others: a plain search for
    // balance_level1 would also succeed on balance_level15.
    auto listed = [&](const std::string& scene) {  // as a whole name, followed by a comma or the line's end
        return text.find(" " + scene + ",") != std::string::npos || text.find(" " + scene + "\n") != std::string::npos;
    };
    // With an empty catalogue the loop below would check nothing and pass.
    ASSERT_FALSE(game::sceneNames().empty());
    for (const std::string& scene : game::sceneNames()) EXPECT_TRUE(listed(scene)) << scene;
    const char* named[] = {"Escape", "Backspace", "Shift+Tab", "Enter", "Space", "F11", "Alt+Enter",
                           "D-pad", "left stick", "Start", "right", "shoulders",
                           "gameData.txt", "levelInfo.txt", "data.db", "desktop.json", "last-session.replay",
                           "previous-session.replay", "brimble.lock", "secrets.json",
                           "XDG_DATA_HOME", "XDG_CONFIG_HOME", "BRIMBLE_ASSETS", "BRIMBLE_SETTINGS",
                           "BRIMBLE_SOCIAL_TOKEN", "BRIMBLE_ADVERT_SIGNATURE", "BRIMBLE_EXIT_AFTER_FIRST_FRAME"};
    for (const char* name : named) EXPECT_NE(text.find(name), std::string::npos) << name;
    std::size_t start = 0;
    // Steps through the text one newline at a time; start moves past the old newline before the
    // next search uses it. For "ab\ncd\n" the first line spans 0 to 2 and the second 3 to 5, so
    // the limit of 100 leaves out the newline itself.
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        EXPECT_LE(end - start, 100u) << text.substr(start, end - start);
    }
}
