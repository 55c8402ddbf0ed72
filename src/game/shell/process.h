#pragma once
// The process around the application: the command line picks the headless script run or
// the window, and every failure becomes its exit code.
#include "game/shell/application.h"
#include "game/shell/recording_head.h"
#include "engine/automation/command_line.h"

namespace game {

inline constexpr int kDivergedExit = 4;  // a replay whose final state is not the recorded one
// Checks every value of the command line that the game would otherwise find wrong only
// after the window and the sound device are open (the scene, the settings file, the
// trace file); throws StartupError.
void checkStartOptions(const engine::CommandLine& commandLine);
// "Brimble 1.2.3": the name and the version the build was made as.
std::string versionLine();

ApplicationOptions optionsFrom(const engine::CommandLine& commandLine);
// Options that cannot go together (--interactive without --headless, ...): the reason.
std::optional<std::string> optionConflict(const engine::CommandLine& commandLine);

struct LoadedScript {
    std::vector<engine::ScriptCommand> commands;
    RecordingHead head;  // present: the script is a recording, run as a replay
};
// Reads and checks a whole script (a file, or "-" for standard input); nothing, with the
// reason on stderr, when it cannot be read or has a bad line.
std::optional<LoadedScript> loadScript(const std::string& source);
// The exit code of a script run, its reason on stderr: 0, 2 for a failed command, 4 diverged.
int scriptExitCode(const std::optional<engine::ScriptError>& error);

// Headless: checks the whole script, then boots the game and runs it (a recording in a
// replay's own data directory), or serves the live mode. The exit code.
int runHeadless(const engine::CommandLine& commandLine);
// Window mode: opens the window, boots the game and runs the event loop. The exit code.
int runWindow(const engine::CommandLine& commandLine);

}  // namespace game
