#include "game/process/process.h"

#include <fstream>

#include "game/kit/link_settings.h"
#include "game/app/scene_catalogue.h"
#include "game/app/command_line.h"

namespace game {

ApplicationOptions optionsFrom(const CommandLine& cl) {
    ApplicationOptions o;
    o.headless = cl.headless;
    if (cl.scene) o.scene = *cl.scene;
    if (cl.dataDir) o.dataDir = *cl.dataDir;
    if (cl.tempDir) o.tempDir = *cl.tempDir;
    if (cl.settings) o.settingsFile = *cl.settings;
    o.traceFile = cl.trace;
    o.seed = cl.seed;
    o.scale = cl.scale;
    return o;
}

void checkStartOptions(const CommandLine& cl) {
    if (cl.scene && !isSceneName(*cl.scene)) throw StartupError("unknown scene \"" + *cl.scene + "\"");
    std::string why;
    if (!loadLinkSettings(cl.settings ? *cl.settings : defaultLinkSettingsFile(), &why)) throw StartupError(why);
    // The window opens before the engine opens the trace, so a window run tries it first
    // (for appending: a file that is there stays as it is until the game writes it).
    if (!cl.headless && cl.trace && !std::ofstream(*cl.trace, std::ios::app)) {
        throw StartupError("cannot write the trace file " + cl.trace->string());
    }
}

std::string versionLine() { return std::string("Brimble ") + BRIMBLE_VERSION; }

}  // namespace game

namespace game {

std::optional<std::string> optionConflict(const CommandLine& cl) {
    if (cl.interactive && !cl.headless) return "--interactive runs only with --headless";
    if (cl.interactive && cl.script) return "--interactive reads its commands from standard input, not --script";
    if (cl.replay && cl.headless) return "--replay plays in the window; headless, replay with --script FILE";
    return std::nullopt;
}

}  // namespace game
