#include "game/process/process.h"

#include <filesystem>
#include <fstream>
#include <string>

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
    o.packLevel = cl.packLevel;
    return o;
}

namespace {

// A file the game writes as it runs (the trace, the recording) must be a regular file
// when it is there: a FIFO or a device would hang the start or take what the game writes.
void checkWritableFile(const std::optional<std::filesystem::path>& file, const char* option) {
    if (!file) return;
    std::error_code ec;
    const auto status = std::filesystem::status(*file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw StartupError(std::string(option) + " " + file->string() + " is not a regular file");
    }
}

}  // namespace

void checkStartOptions(const CommandLine& cl) {
    if (cl.scene && !isSceneName(*cl.scene)) {
        std::string known;
        for (const std::string& name : sceneNames()) known += (known.empty() ? "" : ", ") + name;
        throw StartupError("unknown scene \"" + *cl.scene + "\" (the scenes: " + known + ")");
    }
    checkWritableFile(cl.trace, "--trace");
    checkWritableFile(cl.record, "--record");
    std::error_code ec;
    if (cl.outputDir && !std::filesystem::is_directory(*cl.outputDir, ec)) {
        throw StartupError("--output-dir " + cl.outputDir->string() + " is not a directory");
    }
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
