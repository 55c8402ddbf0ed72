#include "game/replay/proof_check.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "engine/core/scene.h"
#include "game/app/application.h"
#include "game/kit/pack_play.h"
#include "game/replay/recording_head.h"

namespace game {
namespace {

// The commands a proof may hold: inputs and the waits between them, nothing that writes a
// file, answers the network or ends the game.
bool isInputCommand(const std::string& name) {
    static const std::set<std::string> inputs = {"wait",  "tap",  "down",  "move",    "up",     "cancel",
                                                 "drag",  "key",  "pad",   "stick",   "alert",  "queue",
                                                 "suspend", "resume", "minimize", "restore", "unfocus", "focus"};
    return inputs.count(name) == 1;
}

// A directory of its own, removed when the check ends.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-proof-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string phaseOf(Application& app) {
    engine::Scene* scene = app.engine().scenes().current();
    if (!scene || app.engine().scenes().currentName() != kPackLevelScene) return "";
    const nlohmann::json level = nlohmann::json::parse(app.engine().levelStateText({}, -1));
    return level.is_object() && level.contains("state") ? level["state"].get<std::string>() : "";
}

}  // namespace

ProofCheck checkProof(const LevelPack& pack, int place) {
    const PackLevel& level = pack.levels.at(static_cast<std::size_t>(place - 1));
    if (!level.proof) return {ProofOutcome::notWon, "the level has no proof"};

    std::istringstream in(level.proof->inputs);
    std::optional<engine::ScriptError> error;
    const std::vector<engine::ScriptCommand> commands = engine::parseScript(in, error, recordingHeadCommands());
    if (error) return {ProofOutcome::malformed, "line " + std::to_string(error->line) + ": " + error->reason};
    for (const engine::ScriptCommand& command : commands) {
        if (!isInputCommand(command.name)) {
            return {ProofOutcome::malformed, "line " + std::to_string(command.line) + ": \"" + command.name +
                                                 "\" is no input of a try"};
        }
    }

    ScratchDirectory scratch;
    if (scratch.path().empty()) return {ProofOutcome::notWon, "no temporary directory for the replay"};
    ApplicationOptions options;
    options.headless = true;
    options.scene = kPackLevelScene;
    options.dataDir = scratch.path() / "data";
    options.tempDir = scratch.path() / "tmp";
    options.seed = level.proof->seed;
    options.networkFromRecording = true;  // sends nothing out
    options.connectivityCheckWaits = false;
    Application app(options);
    app.ctx().packPlay = PackPlay{std::make_shared<const LevelPack>(pack), place};
    engine::ScriptPlayer player(app.engine(), app.ui().alerts(), commands);
    app.start();
    while (player.advance()) {
        if (phaseOf(app) == "won") return {ProofOutcome::won, ""};
    }
    if (player.error()) return {ProofOutcome::notWon, "line " + std::to_string(player.error()->line) + ": " + player.error()->reason};
    constexpr double kStepMs = 1000.0 / 60.0;
    for (double waited = 0; waited < kProofGraceMs; waited += kStepMs) {
        const std::string phase = phaseOf(app);
        if (phase == "won") return {ProofOutcome::won, ""};
        if (phase == "lost") return {ProofOutcome::notWon, "the try is lost"};
        app.engine().step();
    }
    return {ProofOutcome::notWon, phaseOf(app) == "" ? "the level was left" : "the level is not won"};
}

}  // namespace game
