#pragma once
// Which levels of the packs on the shelf are proven: each level's proof is replayed by a
// fresh headless game (the replay is handed in from above, as --check-level does it) and
// the level is proven when the replay wins. The results are kept for the run by the pack's
// content, so the list and the grid do not check a pack twice and an edited file is checked
// anew. In the window the
// replays run on a worker thread and the screens show the marks as they come; in headless
// runs and replays a pack is checked when it is first asked for, so the dump is the same on
// every run.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/levels/level_pack.h"

namespace game {

// Replays the proof of level `place` (from 1) of the pack: true when it wins. Called for
// levels that hold a proof; in the window from the worker thread.
using ProofReplay = std::function<bool(const LevelPack& pack, int place)>;

// One pack's marks: proven[place - 1] for each level.
struct PackProofs {
    std::vector<bool> proven;
    int provenCount() const;
};

class ProofMarks {
public:
    ProofMarks(ProofReplay replay, bool inBackground);
    ~ProofMarks();
    ProofMarks(const ProofMarks&) = delete;
    ProofMarks& operator=(const ProofMarks&) = delete;

    // The pack's marks when they are known; otherwise its check is asked for (and, when
    // checking in the foreground, done before this returns).
    std::optional<PackProofs> marksOf(const std::shared_ptr<const LevelPack>& pack);
    // As marksOf, but waits for the check when it runs in the background.
    PackProofs awaitMarksOf(const std::shared_ptr<const LevelPack>& pack);
    // Whether a check asked for has finished since the last call: the screens redraw then.
    bool takeNews();
    bool inBackground() const { return inBackground_; }

private:
    struct Job {
        std::string key;
        std::shared_ptr<const LevelPack> pack;
    };

    ProofReplay replay_;
    bool inBackground_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, PackProofs> done_;
    std::map<std::string, bool> asked_;  // keys queued or being checked
    std::deque<Job> queue_;
    bool news_ = false;
    bool stopping_ = false;
    std::thread worker_;

    PackProofs check(const LevelPack& pack) const;
    void ask(const std::string& key, const std::shared_ptr<const LevelPack>& pack);
    void work();
};

// The key a pack's marks are kept under: the SHA-256 of the pack as its file is written.
std::string proofKeyOf(const LevelPack& pack);

}  // namespace game
