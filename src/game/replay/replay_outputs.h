#pragma once
// Where a replay may write. A recording is a file players send each other, so its `state`
// and `shot` lines never name a path of their own: `state -` writes to standard output,
// and a plain file name is written inside the directory the player gave as --output-dir.
// Every other line that writes is refused before the replay starts.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/automation/script.h"

namespace game {

// Checks the `state` and `shot` lines of a replay and points each plain file name into
// `outputDir`; the first line that would write elsewhere is the error.
std::optional<engine::ScriptError> confineReplayOutputs(std::vector<engine::ScriptCommand>& commands,
                                                        const std::optional<std::filesystem::path>& outputDir);

}  // namespace game
