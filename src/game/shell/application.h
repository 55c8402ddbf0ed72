#pragma once
// The application: parses the command line, builds the engine and the game context,
// runs start-up, then the headless script or the window loop.

namespace game {

int runApplication(int argc, char** argv);

}  // namespace game
