#include "game/shell/process.h"

namespace game {

ApplicationOptions optionsFrom(const engine::CommandLine& cl) {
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

}  // namespace game
