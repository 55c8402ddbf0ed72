/*
 * Runs the game without a window, driven by a script from a file or standard input. The text is
 * read up to a size limit and parsed as a whole, and only then is the application built, started
 * and given the commands. Script errors are printed and return 2, while start-up failures leave as
 * exceptions for the caller.
 */
#include "game/shell/process.h"

#include <iostream>
#include <sstream>
#include <variant>

#include <unistd.h>

#include "engine/bounded_read.h"

namespace game {

namespace {

struct ScriptText {
    std::string text;
    std::string name;
};

// The script, or what stops it being read ("FILE is not a regular file", ...).
std::variant<ScriptText, std::string> readScript(const std::string& source) {
    const bool standardInput = source == "-";
    const std::string name = standardInput ? "standard input" : source;
    const engine::BoundedRead read = standardInput
                                         ? engine::readBoundedDescriptor(STDIN_FILENO, engine::kScriptFileLimit)
                                         : engine::readBoundedFile(source, engine::kScriptFileLimit);
    // The result continues the caller's "cannot read the script: ", as in "standard input"
    // followed by the reason.
    if (!read.text) return name + " " + engine::describeReadFailure(read.failure, engine::kScriptFileLimit);
    return ScriptText{*read.text, name};
}

}  // namespace

int runHeadless(const engine::CommandLine& cl) {
    // The whole script is checked before anything runs: a typo on line 40 costs no game.
    std::vector<engine::ScriptCommand> commands;
    if (cl.script) {
        auto read = readScript(*cl.script);
        // A string in the variant means failure. Once this branch has returned, the ScriptText
        // lookup below cannot be null.
        if (const auto* reason = std::get_if<std::string>(&read)) {
            std::cerr << "brimble: cannot read the script: " << *reason << '\n';
            return 2;
        }
        const auto* script = std::get_if<ScriptText>(&read);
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
    // Commands before the failing one have already run by now, unlike with a parse error, which
    // stops before the game is built.
    if (auto error = app.runScript(commands)) {
        std::cerr << error->line << ": " << error->reason << '\n';
        return 2;
    }
    return 0;
}

}  // namespace game
