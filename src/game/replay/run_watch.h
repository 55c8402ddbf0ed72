#pragma once
// Watching a kept run from inside the game. The run is first played headless to its
// digest: one that no longer replays to it (a file edited by hand, another version) is
// refused with an alert and forgotten. In the window it then plays as --replay plays a
// recording: a fresh game on a temporary data directory, drawn in the same window under a
// "WATCHING BEST RUN" banner, in real time, the player's input ignored except Escape (or
// closing the window), which stops it; then the player's game goes on where it was.
// Headless, the check is the watch: the run plays to its end at once. The player's saves
// are never touched. The watcher fills the context's watch hook while it lives.
#include <string>

#include "game/app/application.h"
#include "game/replay/best_run_keeper.h"
#include "game/storage/best_runs.h"

struct SDL_Window;

namespace game {

class RunWatcher {
public:
    // `window`: the player's window, or none (headless).
    RunWatcher(Application& app, BestRunKeeper& keeper, SDL_Window* window);
    ~RunWatcher();
    RunWatcher(const RunWatcher&) = delete;
    RunWatcher& operator=(const RunWatcher&) = delete;

    // Plays the run of `key`; false when there is none, or it was refused. In a replay, a
    // run its session had kept but that it does not hold counts as watched: nothing shows
    // and the game goes on as after a watch.
    bool watch(const std::string& key);

private:
    void refuse(const std::string& key, const std::string& why);
    void playInWindow(const std::string& recording);

    Application& app_;
    BestRunKeeper& keeper_;
    BestRunStore& store_;
    SDL_Window* window_;
};

}  // namespace game
