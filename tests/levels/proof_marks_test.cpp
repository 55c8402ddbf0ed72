// The proof marks kept for a run: each pack checked once for its content, an edited pack
// checked anew, levels without a proof never replayed, and in the background the marks
// are asked for without waiting on the replays.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "game/kit/proof_marks.h"

namespace {

using game::LevelPack;
using game::LevelProof;
using game::PackLevel;
using game::ProofMarks;

// A pack whose level i is proven when its proof's seed is odd; seed 0 is no proof.
std::shared_ptr<const LevelPack> packOf(std::initializer_list<std::uint64_t> seeds) {
    auto pack = std::make_shared<LevelPack>();
    pack->id = "marks";
    pack->name = "Marks";
    for (std::uint64_t seed : seeds) {
        PackLevel level;
        level.row.number = static_cast<int>(pack->levels.size()) + 1;
        if (seed != 0) level.proof = LevelProof{seed, "wait 10\n"};
        pack->levels.push_back(level);
    }
    return pack;
}

struct CountingReplay {
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    bool operator()(const LevelPack& pack, int place) const {
        ++*calls;
        return pack.levels.at(static_cast<std::size_t>(place - 1)).proof->seed % 2 == 1;
    }
};

TEST(ProofMarks, MarksEachLevelByItsReplayAndSkipsLevelsWithoutAProof) {
    CountingReplay replay;
    ProofMarks marks(replay, false);
    const auto proofs = marks.marksOf(packOf({1, 2, 0, 3}));
    ASSERT_TRUE(proofs.has_value());
    EXPECT_EQ(proofs->proven, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(proofs->provenCount(), 2);
    EXPECT_EQ(*replay.calls, 3);  // the level without a proof is not replayed
}

TEST(ProofMarks, ChecksAPackOnceForItsContentAndAnEditedOneAnew) {
    CountingReplay replay;
    ProofMarks marks(replay, false);
    marks.marksOf(packOf({1, 3}));
    marks.marksOf(packOf({1, 3}));  // read again from the same file: a new object, the same content
    EXPECT_EQ(*replay.calls, 2);
    const auto edited = marks.marksOf(packOf({1, 4}));  // the second proof edited so it no longer wins
    EXPECT_EQ(*replay.calls, 4);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->proven, (std::vector<bool>{true, false}));
}

TEST(ProofMarks, AReplayThatThrowsProvesNothing) {
    ProofMarks marks([](const LevelPack&, int) -> bool { throw std::runtime_error("no game"); }, false);
    EXPECT_EQ(marks.marksOf(packOf({1}))->proven, std::vector<bool>{false});
}

TEST(ProofMarks, InTheBackgroundTheMarksAreAskedForWithoutWaitingOnTheReplays) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ProofMarks marks(
        [released](const LevelPack&, int) {
            released.wait();  // a replay still running while the screen asks
            return true;
        },
        true);
    const auto pack = packOf({1, 1});
    EXPECT_FALSE(marks.marksOf(pack).has_value());
    EXPECT_FALSE(marks.marksOf(pack).has_value());  // asked again: still pending, not queued twice
    EXPECT_FALSE(marks.takeNews());
    release.set_value();
    EXPECT_EQ(marks.awaitMarksOf(pack).proven, (std::vector<bool>{true, true}));
    EXPECT_TRUE(marks.takeNews());
    EXPECT_FALSE(marks.takeNews());
    ASSERT_TRUE(marks.marksOf(pack).has_value());
    EXPECT_EQ(marks.marksOf(pack)->provenCount(), 2);
}

TEST(ProofMarks, LeavingWhileAReplayIsQueuedEndsTheWorker) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto marks = std::make_unique<ProofMarks>(
        [released](const LevelPack&, int) {
            released.wait();
            return true;
        },
        true);
    marks->marksOf(packOf({1}));
    marks->marksOf(packOf({3, 5}));  // queued behind the first
    release.set_value();
    marks.reset();  // joins: the queued pack is dropped, the running replay ends
    SUCCEED();
}

}  // namespace
