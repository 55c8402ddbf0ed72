#include "engine/automation/interactive.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/descriptor_input.h"
#include "engine/automation/script.h"
#include "engine/automation/snapshots.h"
#include "engine/automation/touch_takers.h"
#include "engine/base/base64.h"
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
    LiveSession(Engine& engine, Alerts& alerts, const ScriptHead& head, std::istream& in, Snapshots* snapshots)
        : engine_(engine), alerts_(alerts), head_(head), in_(in), snapshots_(snapshots) {}

    int lineNumber = 0;  // of the line being answered

    // The answer to one line; `quit` is set by the command that ends the session.
    std::string answer(const std::string& line, bool& quit) {
        std::optional<ScriptError> error;
        std::optional<ScriptCommand> command = parseScriptLine(line, lineNumber, error, head_);
        if (error) return failure(error->reason);
        if (!command) return R"({"ok":true})";  // a blank line or a comment
        if (command->head) return failure("'" + command->name + "' belongs to a recording's head");
        if (command->name == "quit") {
            quit = true;
            return R"({"ok":true})";
        }
        if (isSnapshotCommand(*command)) return snapshotAnswer(*command);
        if (command->name == "state" && command->path == kStandardOutput) {
            return command->word == "level" ? engine_.levelStateText(kWrittenDump, -1)
                                            : engine_.stateText(kWrittenDump, -1);
        }
        if (engine_.stepCount() != stepsAtLastQueue_) queued_ = 0;  // a step has delivered them
        if (command->queued && queued_ >= kLiveQueueLimit) {
            return failure("the queue holds " + std::to_string(kLiveQueueLimit) +
                           " inputs already: a step delivers them first");
        }
        const bool queues = command->queued;
        const std::string name = command->name;
        const std::uint64_t stepsBefore = engine_.stepCount();
        TouchTakers takers(engine_, touchesOf(*command));
        std::vector<ScriptCommand> one{std::move(*command)};
        if (auto failed = runScript(engine_, alerts_, one)) return failure(failed->reason);
        if (queues) {
            ++queued_, stepsAtLastQueue_ = engine_.stepCount();
            return R"({"ok":true})";
        }
        if (name == "until") {
            const double ms = static_cast<double>((engine_.stepCount() - stepsBefore) * 1000) / 60.0;  // whole steps, exactly
            return std::string(R"({"ok":true,"settled":)") + (engine_.settled() ? "true" : "false") +
                   ",\"ms\":" + nlohmann::json(ms).dump() + "}";
        }
        return takers.answer();
    }

private:
    // `snapshot NAME` answers in the session that goes on; a copy woken by `restore`
    // answers that line, and reads on after it.
    std::string snapshotAnswer(const ScriptCommand& command) {
        auto* input = dynamic_cast<DescriptorInput*>(in_.rdbuf());
        if (!snapshots_ || !input) return failure("snapshots are kept only by a headless run reading its standard input");
        if (command.name == "snapshot") {
            const SnapshotOutcome outcome = snapshots_->take(command.word);
            if (outcome.error) return failure(*outcome.error);
            if (outcome.continuation) goOnFrom(*outcome.continuation, *input);
            return R"({"ok":true})";
        }
        std::string pending = input->takePending();
        const nlohmann::json handed = {{"line", lineNumber}, {"pending", base64Encode(pending)}};
        const std::string why = snapshots_->restore(command.word, handed.dump());
        input->setPending(pending);  // still here: the restore could not be made
        return failure(why);
    }

    void goOnFrom(const std::string& continuation, DescriptorInput& input) {
        const nlohmann::json handed = nlohmann::json::parse(continuation, nullptr, false);
        if (!handed.is_object()) return;
        lineNumber = handed.value("line", lineNumber);
        input.setPending(base64Decode(handed.value("pending", std::string())).value_or(""));
        // The count of queued inputs is the snapshot's, as is the queue they wait in.
    }

    Engine& engine_;
    Alerts& alerts_;
    const ScriptHead& head_;
    std::istream& in_;
    Snapshots* snapshots_;
    std::size_t queued_ = 0;  // inputs queued since the last step
    std::uint64_t stepsAtLastQueue_ = 0;
};

}  // namespace

void runInteractive(Engine& engine, Alerts& alerts, std::istream& in, std::ostream& out, const ScriptHead& head,
                    Snapshots* snapshots) {
    LiveSession session(engine, alerts, head, in, snapshots);
    std::string line;
    bool quit = false;
    bool overlong = false;
    while (!quit && readBoundedLine(in, line, kScriptFileLimit, overlong)) {
        ++session.lineNumber;
        if (overlong) {
            out << failure("line " + std::to_string(session.lineNumber) + " is longer than the limit of " +
                           std::to_string(kScriptFileLimit) + " bytes: it was skipped")
                << '\n';
        } else {
            out << session.answer(line, quit) << '\n';
            quit = quit || engine.hasQuit();  // the game ended itself: the session is over
        }
        out.flush();  // the client waits for it
    }
}

}  // namespace engine
