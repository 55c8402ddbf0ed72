/*
 * Reads a recording's text into commands and a head, and plays it headless to learn how it ends.
 * readRun parses and checks without starting a game; checkRun builds on it, sets up a game of its
 * own and steps a script player until it stops. Failures come back as text in the result, not as
 * exceptions.
 */
#include "game/replay/run_check.h"

#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/replay/recording_head.h"
#include "game/replay/replay_outputs.h"
#include "game/replay/replay_setup.h"

namespace game {

std::optional<std::string> readRun(const std::string& text, std::vector<engine::ScriptCommand>& commands,
                                   RecordingHead& head) {
    std::istringstream in(text);
    std::optional<engine::ScriptError> error;
    // The steps run in this order, and each is skipped once an error is set, so the first one
    // found is reported.
    commands = engine::parseScript(in, error, recordingHeadCommands());
    if (!error) error = readRecordingHead(commands, head);
    // A kept run writes no file: any `state FILE` or `shot FILE` line is refused.
    if (!error) error = confineReplayOutputs(commands, std::nullopt);
    if (error) return "line " + std::to_string(error->line) + ": " + error->reason;
    if (!head.present) return "it has no head";
    return std::nullopt;
}

RunCheck checkRun(const std::string& recording, const std::filesystem::path& assetDir) {
    RunCheck check;
    std::vector<engine::ScriptCommand> commands;
    RecordingHead head;
    if (auto why = readRun(recording, commands, head)) {
        check.why = *why;
        return check;
    }
    try {
        ApplicationOptions options;
        options.headless = true;
        options.assetDir = assetDir;
        // Declared before the application, so it is destroyed after it: the temporary directory
        // goes once the game is gone.
        ReplaySetup setup(head, CommandLine{}, options);
        Application app(options);
        engine::ScriptPlayer player(app.engine(), app.ui().alerts(), commands);
        player.supplyAnswersBeforeStart();
        app.start();
        // The work is done in advance() itself; the loop ends when it returns false, whether at
        // the end of the script or on an error.
        while (player.advance()) {
        }
        if (player.error()) {
            check.why = player.error()->reason;
            return check;
        }
        check.played = true;
        check.digest = engine::stateDigest(app.engine());
        const nlohmann::json level = app.engine().dumpState()["level"];
        check.won = level.is_object() && level.value("state", "") == "won";
        // A missing height reads as -1 and leaves endlessHeight empty, so a real height of 0 stays
        // distinct from no endless run.
        if (level.is_object() && level.contains("endless") && level["endless"].value("height", -1) >= 0)
            check.endlessHeight = level["endless"].value("height", 0);
    } catch (const std::exception& e) {
        check.why = e.what();
    }
    return check;
}

}  // namespace game
