/*
 * Translates the parsed command line into application options and names combinations that cannot
 * work, without printing or ending the process itself.
 */
#include "game/shell/process.h"

namespace game {

ApplicationOptions optionsFrom(const engine::CommandLine& cl) {
    ApplicationOptions o;
    o.headless = cl.headless;
    // Absent values keep the defaults of ApplicationOptions.
    if (cl.scene) o.scene = *cl.scene;
    if (cl.dataDir) o.dataDir = *cl.dataDir;
    if (cl.tempDir) o.tempDir = *cl.tempDir;
    if (cl.settings) o.settingsFile = *cl.settings;
    o.traceFile = cl.trace;
    o.seed = cl.seed;
    o.scale = cl.scale;
    return o;
}

}  // namespace game

namespace game {

// The first matching rule gives the message: --interactive with --script but no --headless is told
// about --headless.
std::optional<std::string> optionConflict(const engine::CommandLine& cl) {
    if (cl.interactive && !cl.headless) return "--interactive runs only with --headless";
    if (cl.interactive && cl.script) return "--interactive reads its commands from standard input, not --script";
    if (cl.replay && cl.headless) return "--replay plays in the window; headless, replay with --script FILE";
    return std::nullopt;
}

}  // namespace game
