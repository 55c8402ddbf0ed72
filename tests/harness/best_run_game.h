#pragma once
// The whole game in-process with its best runs kept and watched as the binary keeps them,
// and a win of level 1 to keep: the inputs of the corpus's level 1 win.
#include <filesystem>
#include <sstream>
#include <string>

#include "game/replay/best_run_keeper.h"
#include "game/replay/run_watch.h"
#include "game/replay/session_recording.h"
#include "harness/headless_game.h"

namespace harness {

inline constexpr const char* kLevelOneWinRecording = BRIMBLE_SOURCE_DIR "/tests/recordings/corpus/level-01-won.replay";

// The inputs of a recorded session, without its head, answers and digest: played as an
// ordinary script from the menu (seed 1, no network), they win level 1 again.
inline std::string levelOneWinInputs() {
    std::istringstream in(readFile(kLevelOneWinRecording));
    static const char* const kHeadAndChecks[] = {"version", "seed", "draws", "scene", "settings", "connectivity",
                                                 "answer", "digest", "file", "record"};
    std::string inputs;
    for (std::string line; std::getline(in, line);) {
        const std::string word = line.substr(0, line.find(' '));
        bool skipped = line.empty() || line[0] == '#';
        for (const char* head : kHeadAndChecks) skipped = skipped || word == head;
        if (!skipped) inputs += line + "\n";
    }
    return inputs;
}

struct GameWithRuns {
    explicit GameWithRuns(const std::filesystem::path& dataDir = {}, const std::filesystem::path& tempDir = {})
        : game(HeadlessGame::Options{.seed = 1, .dataDir = dataDir, .tempDir = tempDir}),
          recording(game.app()),
          keeper(game.app(), recording),
          watcher(game.app(), keeper, nullptr) {}

    HeadlessGame game;
    game::SessionRecording recording;
    game::BestRunKeeper keeper;
    game::RunWatcher watcher;

    std::filesystem::path runFile() const { return game.dataDir() / "runs" / "level-1.run"; }
};

}  // namespace harness
