#pragma once
// A replay's own world: the recording's seed, first scene and settings (unless the command
// line names them) and a data directory laid from its copy of the saves: the --data-dir
// when one is given, else a temporary one removed at the end. A replay never reads or
// writes the player's own saves.
#include <filesystem>

#include "game/shell/application.h"
#include "game/shell/recording_head.h"
#include "engine/automation/command_line.h"

namespace game {

class ReplaySetup {
public:
    // Fills in `options`; throws StartupError when the directory cannot be laid.
    ReplaySetup(const RecordingHead& head, const engine::CommandLine& commandLine, ApplicationOptions& options);
    ~ReplaySetup();
    ReplaySetup(const ReplaySetup&) = delete;
    ReplaySetup& operator=(const ReplaySetup&) = delete;

private:
    std::filesystem::path temp_;  // removed at the end; empty when none was made
};

}  // namespace game
