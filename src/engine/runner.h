#pragma once
// The automation interface and the two ways of running the game.
//
//   brimble [--headless] [--script FILE|-] [--scene NAME] [--data-dir DIR] [--temp-dir DIR]
//           [--settings FILE] [--seed N] [--trace FILE] [--scale F] [--help]
//
// Script: one command a line, '#' starts a comment; coordinates are content units.
//   wait MS | tap X Y | down X Y | move X Y | up X Y | cancel X Y | drag X1 Y1 X2 Y2 MS
//   alert N | suspend | resume | shot FILE.png | state FILE.json | quit
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Engine;

struct CommandLine {
    bool headless = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> dataDir, tempDir, settings, trace;
    std::optional<std::uint64_t> seed;
    float scale = 1;
    bool help = false;
};

// Throws std::invalid_argument with a message for a bad command line.
CommandLine parseCommandLine(int argc, char** argv);
std::string usage();

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;
    std::string path;  // shot, state
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

// Parses a whole script; the first bad line is reported with its number and the reason.
std::vector<ScriptCommand> parseScript(std::istream& in, std::optional<ScriptError>& error);

// Runs commands on the engine; returns the error of the first command that fails (an
// alert to press that is not there, a file that cannot be written).
std::optional<ScriptError> runScript(Engine& engine, const std::vector<ScriptCommand>& commands);

// Window mode: runs steps as wall time asks for (capped), renders once per frame, turns
// mouse and touch into touch phases and window minimise/restore into suspend/resume,
// until the window is closed (application exit). Returns the process exit code.
int runWindowLoop(Engine& engine, SDL_Window* window);

}  // namespace engine
