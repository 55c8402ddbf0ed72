/*
 * Takes the process from its arguments to its exit code. Requests that need no game are answered
 * first, then options that do not fit together are refused, and what remains goes to a pack
 * command, the headless run or the window.
 */
#include "game/process/process.h"
#include "game/app/command_line.h"
#include "engine/platform/assets.h"

#include <iostream>

#include "engine/base/diagnostics.h"
#include "game/app_name.h"
#include "game/process/pack_commands.h"
#include "game/process/stop_signals.h"
#include "game/replay/recording_head.h"

namespace game {

int runApplication(int argc, char** argv) {
    engine::setProgramName(kAppName);  // before every message on standard error
    CommandLine cl;
    try {
        cl = parseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        engine::Diagnostic() << e.what() << " (" << kAppName << " --help lists the options)";
        return 2;
    }
    if (cl.help) {
        std::cout << usage(recordingHeadCommands());
        return 0;
    }
    if (cl.version) {
        std::cout << versionLine() << '\n';
        return 0;
    }
    if (!cl.headless && cl.script) {
        engine::Diagnostic() << "--script runs only with --headless";
        return 2;
    }
    if (auto conflict = optionConflict(cl)) {
        engine::Diagnostic() << *conflict;
        return 2;
    }
    // Handlers are tried from top to bottom, so the general std::exception one has to stay last.
    try {
        // The pack commands return before checkStartOptions, so a bad scene or settings file does
        // not stop them.
        if (cl.checkLevel) return runCheckLevel(cl);
        if (cl.importPack) return runImport(cl);
        checkStartOptions(cl);
        const int code = cl.headless ? runHeadless(cl) : runWindow(cl);
        // By now the run has returned and its locals are gone. Without a noted signal this returns
        // and the code stands.
        endByCaughtSignal();  // a replay stopped by a signal, now cleaned up
        return code;
    } catch (const engine::AssetError& e) {
        engine::Diagnostic() << e.what();
        return 3;
    } catch (const StartupError& e) {
        engine::Diagnostic() << e.what();
        return 2;
    } catch (const std::exception& e) {
        engine::Diagnostic() << e.what();
        return 1;
    }
}

}  // namespace game
