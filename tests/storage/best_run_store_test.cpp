// The best runs' store: one file a key under "runs", replaced only by a better score,
// bounded in number and size, a damaged file ignored with one line, a crash's temporary
// file never taken for a run.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/storage/best_runs.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using game::BestRunStore;

void writeRaw(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(BestRunStore, KeepsARunAndReadsItBack) {
    ScratchDir dir;
    BestRunStore store(dir.path());
    EXPECT_FALSE(store.has("level-3"));
    ASSERT_TRUE(store.keepIfBetter("level-3", 1200, "seed 4\nwait 50\n"));
    auto run = store.read("level-3");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->score, 1200);
    EXPECT_EQ(run->recording, "seed 4\nwait 50\n");
    // The file is the recording after the line that names it, so --replay plays it as it is.
    std::ifstream in(dir / "runs" / "level-3.run");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "# best run level-3 score 1200");
}

TEST(BestRunStore, OnlyAHigherScoreReplacesTheKeptRun) {
    struct Case {
        long long next;
        bool replaces;
    };
    for (const Case& c : {Case{1201, true}, Case{1200, false}, Case{5, false}, Case{-3, false}}) {
        ScratchDir dir;
        BestRunStore store(dir.path());
        ASSERT_TRUE(store.keepIfBetter("daily-2026-12-25", 1200, "old\n"));
        EXPECT_EQ(store.keepIfBetter("daily-2026-12-25", c.next, "new\n"), c.replaces) << c.next;
        EXPECT_EQ(store.read("daily-2026-12-25")->recording, c.replaces ? "new\n" : "old\n") << c.next;
    }
}

TEST(BestRunStore, RefusesKeysThatAreNoPlainName) {
    ScratchDir dir;
    BestRunStore store(dir.path());
    for (const std::string& key : {std::string(), std::string("../data"), std::string("a/b"), std::string("level 3"),
                                  std::string(".hidden"), std::string(65, 'a')}) {
        EXPECT_FALSE(store.keepIfBetter(key, 10, "x\n")) << key;
        EXPECT_FALSE(store.read(key)) << key;
    }
    EXPECT_TRUE(BestRunStore::isValidKey("endless-7"));
    EXPECT_FALSE(fs::exists(dir / "data.run"));
}

TEST(BestRunStore, HoldsAtMostItsCountDroppingTheOldest) {
    ScratchDir dir;
    BestRunStore store(dir.path());
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (std::size_t i = 0; i < game::kBestRunCount; ++i) {
        const std::string key = "endless-" + std::to_string(i);
        ASSERT_TRUE(store.keepIfBetter(key, 10, "x\n"));
        fs::last_write_time(store.fileOf(key), start + std::chrono::seconds(i));
    }
    EXPECT_EQ(store.count(), game::kBestRunCount);
    // A better run of a key already kept takes no room.
    ASSERT_TRUE(store.keepIfBetter("endless-5", 20, "y\n"));
    EXPECT_EQ(store.count(), game::kBestRunCount);
    EXPECT_TRUE(store.has("endless-0"));
    // A new key makes room by dropping the oldest run.
    ASSERT_TRUE(store.keepIfBetter("level-1", 10, "x\n"));
    EXPECT_EQ(store.count(), game::kBestRunCount);
    EXPECT_FALSE(store.has("endless-0"));
    EXPECT_TRUE(store.has("endless-1"));
    EXPECT_TRUE(store.has("level-1"));
}

TEST(BestRunStore, KeepsNoRunLargerThanItsLimit) {
    ScratchDir dir;
    BestRunStore store(dir.path());
    ASSERT_TRUE(store.keepIfBetter("level-2", 10, "small\n"));
    EXPECT_FALSE(store.keepIfBetter("level-2", 99, std::string(game::kBestRunFileLimit, 'w')));
    EXPECT_EQ(store.read("level-2")->recording, "small\n");
}

TEST(BestRunStore, IgnoresADamagedFileWithOneLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"no first line", "seed 4\nwait 50\n"},
        {"another key", "# best run level-4 score 10\nseed 4\n"},
        {"a score that is no number", "# best run level-3 score many\nseed 4\n"},
        {"nothing at all", ""},
        {"too large", "# best run level-3 score 10\n" + std::string(game::kBestRunFileLimit, 'w')},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        BestRunStore store(dir.path());
        writeRaw(store.fileOf("level-3"), c.text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.read("level-3")) << c.what;
        EXPECT_FALSE(store.has("level-3")) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        EXPECT_NE(said.find("level-3.run is ignored"), std::string::npos) << said;
        // A damaged run counts as none: a new win takes its place.
        EXPECT_TRUE(store.keepIfBetter("level-3", 1, "new\n")) << c.what;
        EXPECT_EQ(store.read("level-3")->recording, "new\n") << c.what;
    }
}

TEST(BestRunStore, ADirectoryInARunsPlaceIsNoRun) {
    ScratchDir dir;
    BestRunStore store(dir.path());
    fs::create_directories(store.fileOf("level-3"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.read("level-3"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    EXPECT_EQ(store.count(), 0u);
}

TEST(BestRunStore, ACrashsTemporaryFileIsNeverARunAndIsClearedAway) {
    ScratchDir dir;
    BestRunStore store(dir.path());
    // What a kill between the write and its rename leaves: the new run, whole or not.
    const fs::path temporary = store.dir() / ".level-3.run.tmp.Ab12Cd";
    writeRaw(temporary, "# best run level-3 score 99\nseed 1\n");
    writeRaw(store.dir() / "notes.txt", "kept");
    EXPECT_FALSE(store.has("level-3"));
    EXPECT_EQ(store.count(), 0u);
    store.removeLeftoverTemporaries();
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(store.dir() / "notes.txt"));
}

TEST(BestRunStore, ForgetsARun) {
    ScratchDir dir;
    BestRunStore store(dir.path());
    ASSERT_TRUE(store.keepIfBetter("level-9", 10, "x\n"));
    store.forget("level-9");
    EXPECT_FALSE(store.has("level-9"));
    store.forget("../../etc");  // no plain name: nothing is touched
}

}  // namespace
