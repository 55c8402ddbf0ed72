/*
 * Loads a script in full, runs it on an application without a window and turns the way it ended
 * into an exit code. loadScript parses the text, checks a recording's head and confines its
 * outputs; runHeadless then takes the lock, lays out a replay, attaches recording and snapshots,
 * and either steps a script player or serves commands from standard input. The order of that setup
 * matters: each stage works on what the one before it made, and outputs and answers are in place
 * before the application starts.
 */
#include "game/process/process.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <variant>

#include <unistd.h>

#include "engine/base/bounded_read.h"
#include "engine/base/diagnostics.h"
#include "engine/base/trace.h"
#include "engine/platform/storage.h"
#include "engine/automation/descriptor_input.h"
#include "engine/automation/interactive.h"
#include "engine/automation/snapshots.h"
#include "engine/automation/recorder.h"
#include "game/process/data_dir_lock.h"
#include "game/process/stop_signals.h"
#include "game/replay/best_run_keeper.h"
#include "game/replay/proof_marks_setup.h"
#include "game/replay/replay_outputs.h"
#include "game/replay/replay_setup.h"
#include "game/replay/run_watch.h"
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
    // Both sources are read under the same size limit, which the failure text is given as well.
    const engine::BoundedRead read = standardInput
                                         ? engine::readBoundedDescriptor(STDIN_FILENO, engine::kScriptFileLimit)
                                         : engine::readBoundedFile(source, engine::kScriptFileLimit);
    if (!read.text) return name + " " + engine::describeReadFailure(read.failure, engine::kScriptFileLimit);
    return ScriptText{*read.text, name};
}

// The recorder's line that says the recording stopped at its size limit ends the text.
bool endsStoppedAtLimit(const std::string& text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return false;
    // For "a\nb\n" the last character that is not blank is at 2 and the newline before it at 1, so
    // the last line starts at 2 and is "b". Text without an earlier newline is taken from 0.
    const auto newline = text.rfind('\n', end);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    const std::string last = text.substr(start, end + 1 - start);
    // Searching backwards from position 0 can match only there, so this tests a prefix: the line
    // may go on after the marker.
    return last.rfind(engine::kStoppedAtLimitLine, 0) == 0;
}

}  // namespace

std::optional<LoadedScript> loadScript(const std::string& source, const std::optional<std::filesystem::path>& outputDir) {
    // The whole script is checked before anything runs: a typo on line 40 costs no game.
    auto read = readScript(source);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        engine::Diagnostic() << "cannot read the script: " << *reason;
        return std::nullopt;
    }
    // Refers into `read`, which has to live to the end of the function because the text is looked
    // at again after parsing.
    const std::string& text = std::get_if<ScriptText>(&read)->text;
    std::istringstream in(text);
    std::optional<engine::ScriptError> error;
    LoadedScript loaded;
    // Each later check runs only while `error` is empty, so the first fault is the one reported
    // and no check works on commands that failed an earlier one.
    loaded.commands = engine::parseScript(in, error, recordingHeadCommands());
    if (!error) error = readRecordingHead(loaded.commands, loaded.head);
    if (!error && loaded.head.present) error = confineReplayOutputs(loaded.commands, outputDir);
    for (const auto& c : loaded.commands) {
        // Only a recording may hold answers: a script without a head is refused at its first
        // `answer` line, and the loop ends there.
        if (error || loaded.head.present) break;
        if (c.name == "answer") {
            error = engine::ScriptError{c.line, engine::kAnswerOutsideReplay};
        }
    }
    if (error) {
        std::cerr << error->line << ": " << error->reason << '\n';
        return std::nullopt;
    }
    loaded.endsChecked = engine::scriptEndsChecked(loaded.commands);
    loaded.stoppedAtLimit = endsStoppedAtLimit(text);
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

int finishedScriptExitCode(const LoadedScript& script, const std::optional<engine::ScriptError>& error) {
    // An error outranks the question of whether the end was checked, and a plain script is never
    // asked for a digest. A replay without error, digest or size-limit line falls through to the
    // end and gives 5.
    if (error || !script.head.present || script.endsChecked) return scriptExitCode(error);
    if (script.stoppedAtLimit) {
        engine::Diagnostic() << "the recording stopped at its size limit and has no digest: the replay's end was "
                                "not checked";
        return 0;
    }
    engine::Diagnostic() << "the replay was not checked: the recording has no digest after its last input";
    return kUncheckedExit;
}

// The locals are destroyed in reverse order, so the application goes before the replay's setup,
// and the data directory's lock is released after both. Keep the declarations in this order, and
// leave by returning, so that this cleanup happens.
int runHeadless(const CommandLine& cl) {
    LoadedScript script;
    if (cl.script) {
        auto loaded = loadScript(*cl.script, cl.outputDir);
        if (!loaded) return 2;
        script = std::move(*loaded);
    }
    ApplicationOptions options = optionsFrom(cl);
    const auto dataDirLock = lockDataDirectory(cl, script.head.present);  // before a replay lays saves there
    std::optional<ReplaySetup> replay;
    if (script.head.present) {
        catchStopSignals();  // before the temporary directory is made: a stop removes it
        replay.emplace(script.head, cl, options);
    }
    Application app(options);
    installProofMarks(app, false);
    SessionRecording recording(app);
    // A replay of a game that kept its runs keeps them in its own data directory too.
    std::optional<BestRunKeeper> keeper;
    std::optional<RunWatcher> watcher;
    // A plain script always gets the keeper and its watcher; a replay gets them only when its head
    // says the recorded game had them.
    if (!script.head.present || script.head.keepsRuns) {
        keeper.emplace(app, recording);
        keeper->assumeKept(script.head.runKeys);
        watcher.emplace(app, *keeper, nullptr);
    }
    if (cl.record && !recording.addFile(*cl.record)) {
        engine::Diagnostic() << "cannot write the recording " << cl.record->string();
        return 2;
    }
    engine::Snapshots snapshots(app.engine(), app.engine().storage().documentsDir(), {kDataDirLockFile});
    snapshots.addOutput(&app.engine().trace());
    recording.addOutputsTo(snapshots);
    engine::ScriptPlayer player(app.engine(), app.ui().alerts(), script.commands);
    player.setSnapshots(&snapshots);
    // Has to come before app.start(); the window replay keeps the same order.
    player.supplyAnswersBeforeStart();
    app.start();
    std::optional<engine::ScriptError> error;
    if (cl.interactive) {
        engine::DescriptorInput input(STDIN_FILENO);
        std::istream in(&input);
        // A command that fails here leaves `error` empty, so it has no part in the exit code
        // worked out below.
        engine::runInteractive(app.engine(), app.ui().alerts(), in, std::cout, recordingHeadCommands(), &snapshots);
    } else {
        // The signal is looked at between steps, so a stop waits for the current step to finish.
        // Only a replay catches signals; in a plain script this stays 0 and a signal acts on the
        // process as it did before.
        while (caughtStopSignal() == 0 && player.advance()) {
        }
        error = player.error();
        // A stop outranks the player's own error, which is then not reported. Both outputs are
        // still finished, in the same order as on the normal path.
        if (caughtStopSignal() != 0) {
            engine::Diagnostic() << "the replay was stopped by a signal";
            recording.finish();
            snapshots.finish(1);
            return 1;  // the process then ends by the signal
        }
    }
    recording.finish();
    const int exitCode = finishedScriptExitCode(script, error);
    snapshots.finish(exitCode);
    return exitCode;
}

}  // namespace game
