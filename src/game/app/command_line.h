#pragma once
// The game's command line:
//
//   brimble [--headless] [--script FILE|-] [--scene NAME] [--data-dir DIR] [--temp-dir DIR]
//           [--settings FILE] [--seed N] [--trace FILE] [--scale F] [--fullscreen|--windowed]
//           [--version] [--help] [--record FILE] [--replay FILE] [--interactive]
//           [--output-dir DIR] [--replace-own-saves] [--pack-level ID:N]
//   brimble --check-level FILE | --import FILE [--data-dir DIR]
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
    std::optional<std::filesystem::path> checkLevel;  // check a level pack and its proofs, then end
    std::optional<std::filesystem::path> importPack;  // check a level pack and copy it into DATA-DIR/levels
    std::optional<std::string> packLevel;  // "ID:N": start level N of the pack with that id
};

// Throws std::invalid_argument with a message for a bad command line.
CommandLine parseCommandLine(int argc, char** argv);
// The --help text; its script part is the grammar's table with the recording head given.
std::string usage(const engine::ScriptHead& recordingHead);

}  // namespace game
