// The desktop start: every value of the command line is checked before the window or the
// sound device opens, a missing display is one clear line and exit code 1, and the
// version comes from the build.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/scene_catalogue.h"
#include "harness/headless_game.h"
#include "shell_test_support.h"
#include "engine/core/scene.h"

namespace {

using shelltest::kNoDisplay;

// Splits at newlines without adding an empty last line: "a\n" gives one line, "a\n\nb" gives
// three, and empty text gives none. A blank line in the output therefore breaks a check for
// exactly one line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Text without a final newline still yields its last line. Setting end to the size also
        // lets the loop finish, since npos + 1 would wrap to 0 and start over.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each test gets its own temporary directory and a settings file written there before it runs.
class DesktopStart : public ::testing::Test {
protected:
    void SetUp() override { settings_ = harness::writeTestSettings(temp_.path() / "links.json"); }
    // Leaves out --headless so that the binary takes the window path, and keeps its data and
    // temporary files inside the test's directory. The settings are left to the caller, because
    // some cases pass a bad file or none.
    std::vector<std::string> windowArgs(std::vector<std::string> extra) {
        std::vector<std::string> args{"--data-dir", (temp_.path() / "data").string(), "--temp-dir",
                                      (temp_.path() / "tmp").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    harness::TempDir temp_;
    std::filesystem::path settings_;
};

TEST_F(DesktopStart, WithoutADisplayTheGameSaysSoInOneLineAndExitsOne) {
    const auto result = harness::runBrimble(windowArgs({"--settings", settings_.string()}), "", kNoDisplay);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const auto lines = linesOf(result.err);
    // The single line is read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    // With no display to open, any word about sound would show that the sound device was tried
    // first.
    EXPECT_EQ(result.err.find("sound"), std::string::npos) << "no sound device was opened first";
}

TEST_F(DesktopStart, ADisplayThatCannotBeReachedIsNamedInOneLineAndTheGameExitsOne) {
    // Each case lists the variables it sets and the display names, quotes included, that the one
    // error line has to contain. When both displays are set, both have to be named.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> named;
    } cases[] = {
        {"an X display", {{"DISPLAY", ":97"}}, {"\":97\""}},
        {"a Wayland display asked for", {{"WAYLAND_DISPLAY", "brimble-no-such-display"}, {"SDL_VIDEODRIVER", "wayland"}},
         {"\"brimble-no-such-display\""}},
        {"a Wayland display alone", {{"WAYLAND_DISPLAY", "brimble-no-such-display"}}, {"\"brimble-no-such-display\""}},
        {"both", {{"WAYLAND_DISPLAY", "brimble-no-such-display"}, {"DISPLAY", ":97"}},
         {"\"brimble-no-such-display\"", "\":97\""}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that one case's display does not carry over into the
        // next.
        auto env = kNoDisplay;
        for (const auto& [name, value] : c.env) {
            // Replaces the empty value in place instead of adding a second entry, so a case can
            // set only variables that kNoDisplay already lists.
            for (auto& [variable, setting] : env) {
                if (variable == name) setting = value;
            }
        }
        const auto result = harness::runBrimble(windowArgs({"--settings", settings_.string()}), "", env);
        EXPECT_EQ(result.exitCode, 1) << c.what << ": " << result.err;
        const auto lines = linesOf(result.err);
        ASSERT_EQ(lines.size(), 1u) << c.what << ": " << result.err;
        EXPECT_NE(lines[0].find("cannot open the display"), std::string::npos) << c.what << ": " << lines[0];
        for (const std::string& name : c.named) {
            EXPECT_NE(lines[0].find(name), std::string::npos) << c.what << ": " << lines[0];
        }
    }
}

TEST_F(DesktopStart, BadValuesAreRejectedBeforeAnyDeviceOpens) {
    // Every case runs without a display, so a window opened too early would put its own complaint
    // on stderr. The trace path is unwritable because its parent directory is never created.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string errPart;
    } cases[] = {
        {"unknown scene", {"--settings", settings_.string(), "--scene", "nosuch"}, "unknown scene \"nosuch\""},
        {"unreadable settings", {"--settings", (temp_.path() / "nope.json").string()}, "nope.json"},
        {"unwritable trace",
         {"--settings", settings_.string(), "--trace", (temp_.path() / "no-dir" / "t.jsonl").string()},
         "t.jsonl"},
        {"both window modes", {"--fullscreen", "--windowed"}, "--windowed"},
    };
    for (const auto& c : cases) {
        const auto result = harness::runBrimble(windowArgs(c.args), "", kNoDisplay);
        // A refused value exits with 2, while a display that cannot be opened exits with 1.
        EXPECT_EQ(result.exitCode, 2) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.errPart), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(result.err.find("display"), std::string::npos) << c.name << ": checked before the window";
        EXPECT_EQ(result.err.find("sound"), std::string::npos) << c.name << ": checked before the sound device";
    }
}

TEST_F(DesktopStart, VersionPrintsTheNameAndTheBuildsVersion) {
    // Needs neither a display nor a data directory: the version goes to stdout alone and the exit
    // code is 0.
    const auto result = harness::runBrimble({"--version"}, "", kNoDisplay);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, std::string("Brimble ") + BRIMBLE_TEST_VERSION + "\n");
    EXPECT_TRUE(result.err.empty()) << result.err;
}

TEST(SceneCatalogue, TheNamesKnownBeforeStartAreExactlyTheScenesRegistered) {
    harness::HeadlessGame game;
    // The booted game supplies the names really registered, so a scene added on one side only
    // fails here.
    EXPECT_EQ(game::sceneNames(), game.engine().scenes().registeredNames());
    for (const char* name : {"balance_menu", "balance_level15", "level12Hint", "balance_help"}) {
        EXPECT_TRUE(game::isSceneName(name)) << name;
    }
    // Near misses: level numbers just outside 1 to 15, a hint for a level that has none, and a
    // name in the wrong case.
    for (const char* name : {"", "nosuch", "balance_level16", "balance_level0", "level3Hint", "BALANCE_MENU"}) {
        EXPECT_FALSE(game::isSceneName(name)) << name;
    }
}

}  // namespace
