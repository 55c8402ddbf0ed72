#include "engine/automation/interactive.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "engine/base/bounded_read.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

std::string failure(const std::string& reason) {
    return R"({"ok":false,"error":)" +
           nlohmann::json(reason).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
}

// Reads one line; past `limit` bytes the rest of it is read to its end and dropped, and
// `overlong` is set. False at the end of the input.
bool readBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& overlong) {
    line.clear();
    overlong = false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit) {
            line.push_back(static_cast<char>(c));
        } else {
            overlong = true;
        }
    }
    in.setstate(std::ios::eofbit);
    return any;
}

class LiveSession {
public:
    LiveSession(Engine& engine, Alerts& alerts, const ScriptHead& head) : engine_(engine), alerts_(alerts), head_(head) {}

    // The answer to one line; `quit` is set by the command that ends the session.
    std::string answer(const std::string& line, int lineNumber, bool& quit) {
        std::optional<ScriptError> error;
        std::optional<ScriptCommand> command = parseScriptLine(line, lineNumber, error, head_);
        if (error) return failure(error->reason);
        if (!command) return R"({"ok":true})";  // a blank line or a comment
        if (command->head) return failure("'" + command->name + "' belongs to a recording's head");
        if (command->name == "quit") {
            quit = true;
            return R"({"ok":true})";
        }
        if (command->name == "state" && command->path == kStandardOutput) {
            return engine_.dumpState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        if (engine_.stepCount() != stepsAtLastQueue_) queued_ = 0;  // a step has delivered them
        if (command->queued && queued_ >= kLiveQueueLimit) {
            return failure("the queue holds " + std::to_string(kLiveQueueLimit) +
                           " inputs already: a step delivers them first");
        }
        const bool queues = command->queued;
        std::vector<ScriptCommand> one{std::move(*command)};
        if (auto failed = runScript(engine_, alerts_, one)) return failure(failed->reason);
        if (queues) ++queued_, stepsAtLastQueue_ = engine_.stepCount();
        return R"({"ok":true})";
    }

private:
    Engine& engine_;
    Alerts& alerts_;
    const ScriptHead& head_;
    std::size_t queued_ = 0;  // inputs queued since the last step
    std::uint64_t stepsAtLastQueue_ = 0;
};

}  // namespace

void runInteractive(Engine& engine, Alerts& alerts, std::istream& in, std::ostream& out, const ScriptHead& head) {
    LiveSession session(engine, alerts, head);
    std::string line;
    int lineNumber = 0;
    bool quit = false;
    bool overlong = false;
    while (!quit && readBoundedLine(in, line, kScriptFileLimit, overlong)) {
        ++lineNumber;
        if (overlong) {
            out << failure("line " + std::to_string(lineNumber) + " is longer than the limit of " +
                           std::to_string(kScriptFileLimit) + " bytes: it was skipped")
                << '\n';
        } else {
            out << session.answer(line, lineNumber, quit) << '\n';
            quit = quit || engine.hasQuit();  // the game ended itself: the session is over
        }
        out.flush();  // the client waits for it
    }
}

}  // namespace engine
