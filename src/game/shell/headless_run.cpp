#include "game/shell/process.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace game {

namespace {

struct ScriptText {
    std::string text;
    std::string name;
};

std::optional<ScriptText> readScript(const std::string& source) {
    if (source == "-") {
        std::stringstream all;
        all << std::cin.rdbuf();
        return ScriptText{all.str(), "standard input"};
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream all;
    all << in.rdbuf();
    return ScriptText{all.str(), source};
}

}  // namespace

int runHeadless(const engine::CommandLine& cl) {
    // The whole script is checked before anything runs: a typo on line 40 costs no game.
    std::vector<engine::ScriptCommand> commands;
    if (cl.script) {
        auto script = readScript(*cl.script);
        if (!script) {
            std::cerr << "brimble: cannot read the script " << *cl.script << '\n';
            return 2;
        }
        std::istringstream in(script->text);
        std::optional<engine::ScriptError> error;
        commands = engine::parseScript(in, error);
        if (error) {
            std::cerr << error->line << ": " << error->reason << '\n';
            return 2;
        }
    }
    Application app(optionsFrom(cl));
    app.start();
    if (auto error = app.runScript(commands)) {
        std::cerr << error->line << ": " << error->reason << '\n';
        return 2;
    }
    return 0;
}

}  // namespace game
