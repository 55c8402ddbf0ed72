#pragma once
// Where the scenes meet the best runs, which the replay room keeps and plays: a level or an
// endless run about to start (a run is recorded from there), a level won or an endless run
// ended (its run is kept when it is the best, or entered the high scores), the editor's try
// won (its inputs become the level's proof), and the level grid and the scores screen
// asking whether a run is kept and to watch it. Each hook may be empty: then nothing is
// recorded and nothing can be watched.
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>

#include "game/kit/pack_play.h"

namespace game {

struct BestRunHooks {
    // Before the scene changes to `scene` (any scene: a run follows a level scene only).
    std::function<void(const std::string& scene)> sceneChanging;
    // Level `level` was won with `score`.
    std::function<void(int level, long long score)> levelWon;
    // The run going on ended with `score` and is kept under `key` (when it replays to that
    // score and beats the run kept there).
    std::function<void(const std::string& key, long long score)> runEnded;
    // The runs kept under keys starting with `prefix` that are not in `live` are dropped.
    std::function<void(const std::string& prefix, const std::set<std::string>& live)> forgetRunsBut;
    // The editor's try `play` was won: its inputs from the level's start, with the try's
    // seed, as a proof that replays to the win; nothing when they do not, and no future at
    // all when the try was not recorded.
    std::function<std::shared_future<std::optional<LevelProof>>(const PackPlay& play)> tryWon;
    // Whether a run that can be watched is kept under `key`.
    std::function<bool(const std::string& key)> hasRun;
    // Plays the run of `key` and comes back when it has ended or was stopped; false when
    // there was none to play, or it was refused (and is no longer kept).
    std::function<bool(const std::string& key)> watch;
};

// "level-3": the key a level's best run is kept under.
inline std::string levelRunKey(int level) { return "level-" + std::to_string(level); }

// "endless-12", "daily-40": the key of the run of the high score row `id` of `kind`.
inline std::string highScoreRunKey(const std::string& kind, long long id) { return kind + "-" + std::to_string(id); }

}  // namespace game
