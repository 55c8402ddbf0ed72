#pragma once
// A replay's own world: the recording's seed, first scene and settings (unless the command
// line names them) and a data directory laid from its copy of the saves: the --data-dir
// when one is given (never the player's own, unless --replace-own-saves says so), else a
// temporary one removed at the end. A replay never reads or writes the player's own saves.
#include <filesystem>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/replay/recording_head.h"

namespace game {

class ReplaySetup {
public:
    // Fills in `options`; throws StartupError when the directory cannot be laid.
    ReplaySetup(const RecordingHead& head, const CommandLine& commandLine, ApplicationOptions& options);
    ~ReplaySetup();
    ReplaySetup(const ReplaySetup&) = delete;
    ReplaySetup& operator=(const ReplaySetup&) = delete;

private:
    std::filesystem::path temp_;  // removed at the end; empty when none was made
};

}  // namespace game
