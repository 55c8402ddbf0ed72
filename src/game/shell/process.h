#pragma once
// The process around the application: the command line picks the headless script run or
// the window, and every failure becomes its exit code.
#include "game/shell/application.h"

namespace game {

ApplicationOptions optionsFrom(const engine::CommandLine& commandLine);
// Checks every value of the command line that the game would otherwise find wrong only
// after the window and the sound device are open (the scene, the settings file, the
// trace file); throws StartupError.
void checkStartOptions(const engine::CommandLine& commandLine);
// "Brimble 1.2.3": the name and the version the build was made as.
std::string versionLine();

// Headless: checks the whole script, then boots the game and runs it. The exit code.
int runHeadless(const engine::CommandLine& commandLine);
// Window mode: opens the window, boots the game and runs the event loop. The exit code.
int runWindow(const engine::CommandLine& commandLine);

}  // namespace game
