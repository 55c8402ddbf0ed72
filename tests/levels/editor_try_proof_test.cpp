// A level made in the editor by script becomes proven by winning a try of it: the try's
// seed and inputs are kept with the level, saved, read back by a fresh run and replayed by
// `--check-level`. A try that is not won proves nothing and changes nothing; an edit after
// a won try takes the proof away again; a try's win keeps no record.
#include <gtest/gtest.h>

#include <string>

#include "level_editor_fixture.h"

namespace {

using nlohmann::json;

constexpr const char* kProven = "Proven: a won try is kept with it";
constexpr const char* kUnproven = "Not proven yet: win a try to prove it";

using editor_test::kOpenEditor;
using editor_test::kOpenPackList;

// Inside a try of the editor's first level with its target line lowered to 370: one piece
// dropped on the base crosses the line, and the countdown wins the level.
const std::string kDropOnTheBase = "wait 1500\ndrag 160 60 160 330 300\nwait 500\n";
const std::string kWinTheTry = kDropOnTheBase + "wait 5500\n";
// The try's results: the stars come one by one, then MENU leads back to the editor.
const std::string kBackFromTheWin = "wait 3000\ntap 105 338\nwait 1500\n";
// The pause card's Retry, once it has slid down.
const std::string kRetryFromPause = "key Escape\nwait 1200\ntap 160 227\nwait 1500\n";

class EditorTryProof : public editor_test::LevelEditor {
protected:
    // The first level's target line from 150 down to 370, 30 above the bottom line.
    static std::string easyLevel() { return tap("targetMoreButton", 22); }
    static std::string save() { return tap("saveButton") + "alert 1\nwait 50\n"; }
    int checkLevelExit() const { return harness::runBrimble({"--check-level", myLevels().string()}).exitCode; }
};

TEST_F(EditorTryProof, AWonTryIsSavedAsTheProofAndAFreshRunShowsTheLevelProven) {
    const auto states = run(kOpenEditor + easyLevel() + "state -\n" + tap("tryButton") + kWinTheTry + "state -\n" +
                            kBackFromTheWin + "state -\n" + save() + "key Escape\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 4u) << last_.err;
    EXPECT_TRUE(harness::showsText(states[0], kUnproven));
    EXPECT_TRUE(harness::showsText(states[0], "Target line 370"));

    EXPECT_EQ(states[1]["level"]["state"], "won");
    EXPECT_TRUE(hasButton(states[1], "replayButton"));  // a try offers another go
    EXPECT_FALSE(hasButton(states[1], "nextButton"));   // and no level after it

    EXPECT_EQ(states[2]["scene"], "balance_levelEditor");
    EXPECT_TRUE(harness::showsText(states[2], kProven));
    EXPECT_TRUE(harness::showsText(states[2], "Target line 370"));  // the edit survived the try

    EXPECT_EQ(states[3]["scene"], "balance_packs");  // saved: leaving asks nothing
    EXPECT_TRUE(harness::showsText(states[3], "1 / 1 proven"));
    EXPECT_TRUE(harness::showsText(states[3], "0 / 1 won   0 stars"));  // a try is no win of the pack

    const game::PackRead read = readMyLevels();
    ASSERT_TRUE(read.pack);
    ASSERT_TRUE(read.pack->levels[0].proof);
    EXPECT_NE(read.pack->levels[0].proof->inputs.find("down 160 60"), std::string::npos);
    const harness::ProcessResult check = harness::runBrimble({"--check-level", myLevels().string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, myLevels().string() + ": 1 level, 1 proven\n");

    const auto reloaded = run(kOpenPackList + "state -\ntap 160 462\nwait 1500\nstate -\n");
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_TRUE(harness::showsText(reloaded[0], "1 / 1 proven"));
    EXPECT_TRUE(harness::showsText(reloaded[1], kProven));
}

// Each start of a try (a retry too) plays from a seed of its own: a fresh game started on
// the proof's seed, given the proof's inputs, holds the same pieces as the try did.
TEST_F(EditorTryProof, AFreshGameOnTheProofsSeedPlaysAsTheTryAfterARetry) {
    const auto tried = run(kOpenEditor + easyLevel() + tap("tryButton") + "wait 1500\ndrag 160 60 40 200 300\n" +
                           kRetryFromPause + kDropOnTheBase + "state -\nwait 5500\n" + kBackFromTheWin + save());
    ASSERT_EQ(tried.size(), 1u);
    const game::PackRead read = readMyLevels();
    ASSERT_TRUE(read.pack);
    ASSERT_TRUE(read.pack->levels[0].proof);
    const game::LevelProof proof = *read.pack->levels[0].proof;
    EXPECT_EQ(proof.inputs.find("up 40 200"), std::string::npos) << "from the retry on only";
    EXPECT_EQ(checkLevelExit(), 0);

    // The proof's inputs up to the piece's drop, then as long as the try waited after it.
    const std::size_t lastWait = proof.inputs.rfind("wait ");
    ASSERT_NE(lastWait, std::string::npos);
    const harness::ProcessResult fresh = harness::runBrimble(
        {"--headless", "--data-dir", data().string(), "--settings", settings_.string(), "--seed",
         std::to_string(proof.seed), "--pack-level", "my-levels:1", "--script", "-"},
        proof.inputs.substr(0, lastWait) + "wait 500\nstate -\n");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    const auto replayed = harness::readStateDumps(fresh.out);
    ASSERT_EQ(replayed.size(), 1u);
    const json& a = tried[0]["level"];
    const json& b = replayed[0]["level"];
    EXPECT_EQ(a["nextShape"], b["nextShape"]);
    ASSERT_EQ(a["pieces"].size(), b["pieces"].size());
    ASSERT_GE(a["pieces"].size(), 2u);  // the dropped piece and the waiting one
    for (std::size_t i = 0; i < a["pieces"].size(); ++i) {
        EXPECT_EQ(a["pieces"][i]["image"], b["pieces"][i]["image"]) << i;
        EXPECT_NEAR(a["pieces"][i]["x"].get<double>(), b["pieces"][i]["x"].get<double>(), 0.5) << i;
        EXPECT_NEAR(a["pieces"][i]["y"].get<double>(), b["pieces"][i]["y"].get<double>(), 0.5) << i;
    }
}

TEST_F(EditorTryProof, ATryNotWonProvesNothingAndChangesNothing) {
    // Saved first: back from a try left by the pause's Quit, the editor has nothing to save.
    const auto states = run(kOpenEditor + easyLevel() + save() + tap("tryButton") + "wait 1500\n" +
                            "key Escape\nwait 1200\ntap 160 331\nwait 1500\nstate -\nkey Escape\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["scene"], "balance_levelEditor");
    EXPECT_TRUE(harness::showsText(states[0], kUnproven));
    EXPECT_EQ(states[1]["scene"], "balance_packs");
    EXPECT_TRUE(states[1]["alerts"].empty());
    EXPECT_EQ(checkLevelExit(), 4);  // saved without a proof
}

TEST_F(EditorTryProof, AnEditAfterAWonTryTakesTheProofAway) {
    const auto states = run(kOpenEditor + easyLevel() + tap("tryButton") + kWinTheTry + kBackFromTheWin +
                            tap("supplyMoreButton") + "state -\n" + save());
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(harness::showsText(states[0], kUnproven));
    const game::PackRead read = readMyLevels();
    ASSERT_TRUE(read.pack);
    EXPECT_FALSE(read.pack->levels[0].proof);
    EXPECT_EQ(read.pack->levels[0].row.supply, 11);
}

}  // namespace
