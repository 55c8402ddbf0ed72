#pragma once
// Where the scenes meet the best runs, which the replay room keeps and plays: a level about
// to start (a run is recorded from there), a level won (its run is kept when it is the
// best), and the level grid asking whether a run is kept and to watch it. Each hook may be
// empty: then nothing is recorded and nothing can be watched.
#include <functional>
#include <string>

namespace game {

struct BestRunHooks {
    // Before the scene changes to `scene` (any scene: a run follows a level scene only).
    std::function<void(const std::string& scene)> sceneChanging;
    // Level `level` was won with `score`.
    std::function<void(int level, long long score)> levelWon;
    // Whether a run that can be watched is kept under `key`.
    std::function<bool(const std::string& key)> hasRun;
    // Plays the run of `key` and comes back when it has ended or was stopped; false when
    // there was none to play, or it was refused (and is no longer kept).
    std::function<bool(const std::string& key)> watch;
};

// "level-3": the key a level's best run is kept under.
inline std::string levelRunKey(int level) { return "level-" + std::to_string(level); }

}  // namespace game
