#include "engine/automation/interactive.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

std::string failure(const std::string& reason) {
    return R"({"ok":false,"error":)" +
           nlohmann::json(reason).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
}

// The answer to one line; `quit` is set by the command that ends the session.
std::string answer(Engine& engine, Alerts& alerts, const ScriptHead& head, const std::string& line, int lineNumber,
                   bool& quit) {
    std::optional<ScriptError> error;
    std::optional<ScriptCommand> command = parseScriptLine(line, lineNumber, error, head);
    if (error) return failure(error->reason);
    if (!command) return R"({"ok":true})";  // a blank line or a comment
    if (command->head) return failure("'" + command->name + "' belongs to a recording's head");
    if (command->name == "quit") {
        quit = true;
        return R"({"ok":true})";
    }
    if (command->name == "state" && command->path == "-") {
        return engine.dumpState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    std::vector<ScriptCommand> one{std::move(*command)};
    if (auto failed = runScript(engine, alerts, one)) return failure(failed->reason);
    return R"({"ok":true})";
}

}  // namespace

void runInteractive(Engine& engine, Alerts& alerts, std::istream& in, std::ostream& out, const ScriptHead& head) {
    std::string line;
    int lineNumber = 0;
    bool quit = false;
    while (!quit && std::getline(in, line)) {
        out << answer(engine, alerts, head, line, ++lineNumber, quit) << '\n';
        out.flush();  // the client waits for it
    }
}

}  // namespace engine
