/*
 * Replays the proofs of a pack and caches the marks under a hash of its content. A lookup answers
 * from the finished marks; otherwise the foreground replays on the spot, while the background
 * queues a job that the worker takes, checks unlocked and files as done. One mutex guards the
 * queue, both maps and the flags, and one condition variable serves the worker and the waiters
 * alike.
 */
#include "game/kit/proof_marks.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/base/sha256.h"
#include "game/levels/pack_file.h"

namespace game {

int PackProofs::provenCount() const { return static_cast<int>(std::count(proven.begin(), proven.end(), true)); }

std::string proofKeyOf(const LevelPack& pack) { return engine::sha256Hex(writePackText(pack)); }

ProofMarks::ProofMarks(ProofReplay replay, bool inBackground)
    : replay_(std::move(replay)), inBackground_(inBackground) {
    if (inBackground_) worker_ = std::thread([this] { work(); });
}

ProofMarks::~ProofMarks() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are dropped, but a check already running finishes before the join returns.
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

PackProofs ProofMarks::check(const LevelPack& pack) const {
    PackProofs proofs;
    proofs.proven.resize(pack.levels.size(), false);
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        if (!pack.levels[i].proof || !replay_) continue;
        try {
            // Places count from 1, so index 0 asks for place 1.
            proofs.proven[i] = replay_(pack, static_cast<int>(i) + 1);
        } catch (const std::exception&) {
            proofs.proven[i] = false;  // a replay that cannot run proves nothing
        }
    }
    return proofs;
}

// The caller must hold the mutex. Keys are never removed from asked_, so a pack is queued at most
// once.
void ProofMarks::ask(const std::string& key, const std::shared_ptr<const LevelPack>& pack) {
    if (asked_.count(key) == 1) return;
    asked_[key] = true;
    queue_.push_back(Job{key, pack});
    changed_.notify_all();
}

std::optional<PackProofs> ProofMarks::marksOf(const std::shared_ptr<const LevelPack>& pack) {
    if (!pack) return std::nullopt;
    const std::string key = proofKeyOf(*pack);
    std::unique_lock lock(mutex_);
    if (const auto found = done_.find(key); found != done_.end()) return found->second;
    if (inBackground_) {
        ask(key, pack);
        return std::nullopt;
    }
    // Replays run unlocked, so another caller may finish the same pack meanwhile; emplace then
    // keeps the marks already stored.
    lock.unlock();
    PackProofs proofs = check(*pack);
    lock.lock();
    return done_.emplace(key, std::move(proofs)).first->second;
}

PackProofs ProofMarks::awaitMarksOf(const std::shared_ptr<const LevelPack>& pack) {
    if (!pack) return {};
    if (!inBackground_) return *marksOf(pack);
    const std::string key = proofKeyOf(*pack);
    std::unique_lock lock(mutex_);
    if (done_.count(key) == 0) ask(key, pack);
    // Stopping also ends the wait, and a pack still unchecked then yields empty marks.
    changed_.wait(lock, [&] { return stopping_ || done_.count(key) == 1; });
    const auto found = done_.find(key);
    return found == done_.end() ? PackProofs{} : found->second;
}

bool ProofMarks::takeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, false);
}

void ProofMarks::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        PackProofs proofs = check(*job.pack);
        lock.lock();
        done_[job.key] = std::move(proofs);
        news_ = true;
        changed_.notify_all();
    }
}

}  // namespace game
