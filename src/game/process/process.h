#pragma once
// The process around the application: the command line picks the headless script run or
// the window, and every failure becomes its exit code.
#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/replay/recording_head.h"

namespace game {

// The process: parses the command line and runs the game. Exit codes: 0 done, 1 no
// window or another failure, 2 a bad command line, settings file, scene or script, 3 a
// missing asset, 4 a replay that diverged from its recording, 5 a replay that ran to its
// end unchecked, 6 a window replay stopped by the player.
int runApplication(int argc, char** argv);

inline constexpr int kDivergedExit = 4;  // a replay whose final state is not the recorded one
inline constexpr int kUncheckedExit = 5;  // a replay with no digest after its last input
inline constexpr int kStoppedReplayExit = 6;  // a window replay the player stopped before its end
// Checks every value of the command line that the game would otherwise find wrong only
// after the window and the sound device are open (the scene, the settings file, the
// trace file); throws StartupError.
void checkStartOptions(const CommandLine& commandLine);
// "Brimble 1.2.3": the name and the version the build was made as.
std::string versionLine();

ApplicationOptions optionsFrom(const CommandLine& commandLine);
// Options that cannot go together (--interactive without --headless, ...): the reason.
std::optional<std::string> optionConflict(const CommandLine& commandLine);

struct LoadedScript {
    std::vector<engine::ScriptCommand> commands;
    RecordingHead head;  // present: the script is a recording, run as a replay
    bool endsChecked = false;     // a digest comes after its last input
    bool stoppedAtLimit = false;  // a recording that stopped at its size limit, without a digest
};
// Reads and checks a whole script (a file, or "-" for standard input); nothing, with the
// reason on stderr, when it cannot be read or has a bad line. A replay's `state` and
// `shot` lines write only into `outputDir` (or `state -`, to standard output).
std::optional<LoadedScript> loadScript(const std::string& source,
                                       const std::optional<std::filesystem::path>& outputDir = std::nullopt);
// The exit code of a script run, its reason on stderr: 0, 2 for a failed command, 4 diverged.
int scriptExitCode(const std::optional<engine::ScriptError>& error);
// The same for a script that ran to its end: a replay whose end was not checked says so
// and exits 5 (a recording that stopped at its size limit says so and exits 0).
int finishedScriptExitCode(const LoadedScript& script, const std::optional<engine::ScriptError>& error);

// Headless: checks the whole script, then boots the game and runs it (a recording in a
// replay's own data directory), or serves the live mode. The exit code.
int runHeadless(const CommandLine& commandLine);
// Window mode: opens the window, boots the game and runs the event loop. The exit code.
int runWindow(const CommandLine& commandLine);

}  // namespace game
