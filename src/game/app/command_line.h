#pragma once
// The game's command line:
//
//   brimble [--headless] [--script FILE|-] [--scene NAME] [--data-dir DIR] [--temp-dir DIR]
//           [--settings FILE] [--seed N] [--trace FILE] [--scale F] [--fullscreen|--windowed]
//           [--version] [--help] [--record FILE] [--replay FILE] [--interactive]
//           [--output-dir DIR] [--replace-own-saves]
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/automation/script_grammar.h"

namespace game {

struct CommandLine {
    bool headless = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> dataDir, tempDir, settings, trace;
    std::optional<std::uint64_t> seed;
    float scale = 1;
    bool help = false;
    bool version = false;
    // Window mode: full screen or a window for this run, over the remembered choice.
    std::optional<bool> fullscreen;
    std::optional<std::filesystem::path> record;  // record the session into this file
    std::optional<std::string> replay;            // window: play this recording in real time
    bool interactive = false;                     // headless: commands from standard input
    std::optional<std::filesystem::path> outputDir;  // where a replay's `state` and `shot` write
    bool replaceOwnSaves = false;  // a replay may lay its saves over the player's own data directory
};

// Throws std::invalid_argument with a message for a bad command line.
CommandLine parseCommandLine(int argc, char** argv);
// The --help text; its script part is the grammar's table with the recording head given.
std::string usage(const engine::ScriptHead& recordingHead);

}  // namespace game
