#pragma once
// The command line's level-pack commands, run without a game: --check-level FILE and
// --import FILE.
#include "game/app/command_line.h"

namespace game {

// Every fault of the pack on stderr with its level and field, then every proof replayed:
// 0 when the pack is valid and every level proven, 2 when it is malformed, 4 when a level
// has no proof or its proof does not win.
int runCheckLevel(const CommandLine& commandLine);
// Checks the pack and copies it into DATA-DIR/levels as ID.json: 0 when imported, 2 when it
// is malformed, 1 when a pack of its id is there already (or the copy cannot be written).
int runImport(const CommandLine& commandLine);

}  // namespace game
