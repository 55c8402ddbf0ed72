/*
 * Takes the process from its arguments to an exit code. Requests for information are answered
 * first, then options that clash are refused, and only then are the values checked and the game
 * run. Bad usage returns 2 directly, and failures thrown later are sorted by type at the end.
 */
#include "game/shell/process.h"
#include "engine/automation/command_line.h"
#include "engine/platform/assets.h"

#include <iostream>

namespace game {

int runApplication(int argc, char** argv) {
    engine::CommandLine cl;
    try {
        cl = engine::parseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "brimble: " << e.what() << "\n\n" << engine::usage();
        return 2;
    }
    // Help is tested before version, so giving both prints only the usage.
    if (cl.help) {
        std::cout << engine::usage();
        return 0;
    }
    if (cl.version) {
        std::cout << versionLine() << '\n';
        return 0;
    }
    if (!cl.headless && cl.script) {
        std::cerr << "brimble: --script runs only with --headless\n";
        return 2;
    }
    if (auto conflict = optionConflict(cl)) {
        std::cerr << "brimble: " << *conflict << '\n';
        return 2;
    }
    try {
        // Stands inside the try because it throws StartupError, which becomes 2 below.
        checkStartOptions(cl);
        return cl.headless ? runHeadless(cl) : runWindow(cl);
    } catch (const engine::AssetError& e) {
        std::cerr << "brimble: " << e.what() << '\n';
        return 3;
    } catch (const StartupError& e) {
        std::cerr << "brimble: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "brimble: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace game
