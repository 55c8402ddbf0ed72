#include "game/process/process.h"

#include <iostream>
#include <sstream>
#include <variant>

#include <unistd.h>

#include "engine/base/bounded_read.h"
#include "engine/base/diagnostics.h"
#include "engine/automation/interactive.h"
#include "game/replay/replay_setup.h"
#include "game/replay/session_recording.h"
#include "game/app/command_line.h"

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
    if (!read.text) return name + " " + engine::describeReadFailure(read.failure, engine::kScriptFileLimit);
    return ScriptText{*read.text, name};
}

}  // namespace

std::optional<LoadedScript> loadScript(const std::string& source) {
    // The whole script is checked before anything runs: a typo on line 40 costs no game.
    auto read = readScript(source);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        engine::Diagnostic() << "cannot read the script: " << *reason;
        return std::nullopt;
    }
    std::istringstream in(std::get_if<ScriptText>(&read)->text);
    std::optional<engine::ScriptError> error;
    LoadedScript loaded;
    loaded.commands = engine::parseScript(in, error, recordingHeadCommands());
    if (!error) error = readRecordingHead(loaded.commands, loaded.head);
    for (const auto& c : loaded.commands) {
        if (error || loaded.head.present) break;
        if (c.name == "answer") {
            error = engine::ScriptError{c.line, engine::kAnswerOutsideReplay};
        }
    }
    if (error) {
        std::cerr << error->line << ": " << error->reason << '\n';
        return std::nullopt;
    }
    return loaded;
}

int scriptExitCode(const std::optional<engine::ScriptError>& error) {
    if (!error) return 0;
    if (error->diverged) {
        engine::Diagnostic() << error->line << ": " << error->reason;
        return kDivergedExit;
    }
    std::cerr << error->line << ": " << error->reason << '\n';
    return 2;
}

int runHeadless(const CommandLine& cl) {
    LoadedScript script;
    if (cl.script) {
        auto loaded = loadScript(*cl.script);
        if (!loaded) return 2;
        script = std::move(*loaded);
    }
    ApplicationOptions options = optionsFrom(cl);
    std::optional<ReplaySetup> replay;
    if (script.head.present) replay.emplace(script.head, cl, options);
    Application app(options);
    SessionRecording recording(app);
    if (cl.record && !recording.addFile(*cl.record)) {
        engine::Diagnostic() << "cannot write the recording " << cl.record->string();
        return 2;
    }
    engine::ScriptPlayer player(app.engine(), app.ui().alerts(), script.commands);
    player.supplyAnswersBeforeStart();
    app.start();
    std::optional<engine::ScriptError> error;
    if (cl.interactive) {
        engine::runInteractive(app.engine(), app.ui().alerts(), std::cin, std::cout, recordingHeadCommands());
    } else {
        while (player.advance()) {
        }
        error = player.error();
    }
    recording.finish();
    return scriptExitCode(error);
}

}  // namespace game
