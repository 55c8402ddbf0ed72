// The command line's choices for the desktop window: full screen, windowed, the version.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/command_line.h"

namespace {

// Same steps as the game's helper, but it calls the engine's own parser. The pointers reach into
// the local copy of the arguments, so they are valid only during the call.
engine::CommandLine parseDesktopArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "brimble");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return engine::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(DesktopCommandLine, FullScreenWindowedAndVersion) {
    // Unset differs from false: only --windowed gives false, and a run with neither option leaves
    // the choice open.
    EXPECT_FALSE(parseDesktopArgs({}).fullscreen) << "unset: the remembered choice decides";
    EXPECT_EQ(parseDesktopArgs({"--fullscreen"}).fullscreen, true);
    EXPECT_EQ(parseDesktopArgs({"--windowed"}).fullscreen, false);
    EXPECT_EQ(parseDesktopArgs({"--windowed", "--windowed"}).fullscreen, false);
    EXPECT_TRUE(parseDesktopArgs({"--version"}).version);
    EXPECT_FALSE(parseDesktopArgs({}).version);
    // Both orders are tried because a parser that let the later option win would accept them.
    EXPECT_THROW(parseDesktopArgs({"--fullscreen", "--windowed"}), std::invalid_argument);
    EXPECT_THROW(parseDesktopArgs({"--windowed", "--fullscreen"}), std::invalid_argument);
    for (const char* option : {"--fullscreen", "--windowed", "--version"}) {
        EXPECT_NE(engine::usage().find(option), std::string::npos) << option;
    }
}

}  // namespace
