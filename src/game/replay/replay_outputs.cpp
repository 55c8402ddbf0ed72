/*
 * Goes through the commands of a replay and settles where those that write a file may do so. A
 * 'state' or 'shot' line is either refused with its line number or has its path rewritten in place
 * to lie inside the output directory.
 */
#include "game/replay/replay_outputs.h"

#include <string>

namespace game {

namespace {

bool writesAFile(const engine::ScriptCommand& c) {
    if (c.name == "state") return c.path != engine::kStandardOutput;
    return c.name == "shot";
}

// A name of a file in one directory: no directory part, and not the directory itself or
// its parent.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// Commands before a refused one may already have been rewritten, so the list is not to be played
// after an error.
std::optional<engine::ScriptError> confineReplayOutputs(std::vector<engine::ScriptCommand>& commands,
                                                        const std::optional<std::filesystem::path>& outputDir) {
    for (auto& c : commands) {
        if (!writesAFile(c)) continue;
        const std::string stdoutNote = c.name == "state" ? " ('state -' writes to standard output)" : "";
        if (!outputDir) {
            return engine::ScriptError{c.line, "a replay writes no file the player did not choose: '" + c.name +
                                                   "' in a recording needs --output-dir DIR" + stdoutNote};
        }
        if (!isPlainFileName(c.path)) {
            return engine::ScriptError{c.line, "'" + c.name + "' in a recording takes a plain file name, written in "
                                                   "--output-dir, not '" + c.path + "'"};
        }
        // With the directory "out", "end.png" becomes "out/end.png". The name was checked first
        // because joining an absolute path would drop the directory.
        c.path = (*outputDir / c.path).string();
    }
    return std::nullopt;
}

}  // namespace game
