#pragma once
// The script language of the headless mode: one command a line, '#' starts a comment;
// coordinates are content units.
//   wait MS | tap X Y | down X Y | move X Y | up X Y | cancel X Y | drag X1 Y1 X2 Y2 MS
//   key NAME | pad BUTTON | stick X Y | alert N | suspend | resume | minimize | restore
//   unfocus | focus | shot FILE.png | state FILE.json | quit
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;
    std::string path;  // shot, state
    std::string word;  // key: the key's name; pad: the button's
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

}  // namespace engine
