#pragma once
// The parts of --help beyond the options and the script language: the scene names, the
// keys and the gamepad, the files and the environment, as the manual page has them.
#include <string>

namespace game {

// Every scene name from the catalogue, wrapped to the usage's width, then the keys, the
// gamepad, the files and the environment variables; ends with a blank line.
std::string helpSections();

}  // namespace game
