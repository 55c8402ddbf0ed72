// The pack list and a pack's level grid, driven by script through the real binary: the
// way there from the main menu, the focus ring and keys, paging, locks, a win kept in the
// pack records that opens the next level, and the marks of the levels whose proofs win.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/headless_game.h"
#include "harness/state_dumps.h"
#include "harness/temp_dir.h"

namespace {

using nlohmann::json;

// The path is built from the BRIMBLE_SOURCE_DIR macro, so the sample packs are found whatever the
// working directory is. The tests only copy or parse these files; edited packs are written to the
// data directory instead.
std::filesystem::path packFile(const std::string& name) {
    return std::filesystem::path(BRIMBLE_SOURCE_DIR) / "tests" / "levels" / "packs" / name;
}

// Each test puts pack files in data()/levels, then calls run(), which starts the binary and turns
// its output into state dumps. googletest builds a new fixture for each test, so the directory is
// not shared between tests, but all runs inside one test use the same one, and what a run saves is
// there for the next.
class PackScreens : public ::testing::Test {
protected:
    // The levels directory has to exist before a test body starts: copy_file would fail without
    // it, and an ofstream would open nothing and drop the pack without a word.
    void SetUp() override {
        settings_ = harness::writeTestSettings(temp_.path() / "links.json");
        std::filesystem::create_directories(data() / "levels");
    }
    std::filesystem::path data() const { return temp_.path() / "data"; }

    // Runs the script from the main menu (or with `extra` options) and gives each `state -`.
    std::vector<json> run(const std::string& script, std::vector<std::string> extra = {}) {
        // The options in extra go after these, so a test that passes --seed again, as the
        // won-level test does with 7, puts its value behind the 3.
        std::vector<std::string> args{"--headless", "--data-dir", data().string(), "--settings", settings_.string(),
                                      "--seed", "3", "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The result is kept in the fixture so that a test can still look at stderr after run()
        // has returned only the dumps.
        last_ = harness::runBrimble(args, script);
        // An ASSERT cannot be used in a function that returns a value, so a failed run still goes
        // on to be read. That is why the tests assert the number of dumps before they index them.
        EXPECT_EQ(last_.exitCode, 0) << last_.err;
        return harness::readStateDumps(last_.out);
    }

    // Names come out in the order of the objects array, so comparing the result with a list checks
    // the order as well as the set. Objects without a button are skipped.
    static std::vector<std::string> buttons(const json& state) {
        std::vector<std::string> out;
        for (const json& o : state["objects"]) {
            if (o.contains("button")) out.push_back(o["button"]);
        }
        return out;
    }
    // An object without an image counts as an empty string, and each comparison adds 0 or 1.
    static int countImage(const json& state, const std::string& image) {
        int n = 0;
        for (const json& o : state["objects"]) n += o.value("image", "") == image;
        return n;
    }
    static bool showsText(const json& state, const std::string& text) { return harness::showsText(state, text); }

    harness::TempDir temp_;
    std::filesystem::path settings_;
    harness::ProcessResult last_;
};

// Two files beside the built-in pack give three rows: the file with the bad base width keeps a row
// that carries its fault instead of vanishing from the list.
TEST_F(PackScreens, MoreLevelsListsTheBuiltInPackFirstAndAFailedOneWithItsFault) {
    std::filesystem::copy_file(packFile("proof-cut-short.json"), data() / "levels" / "b.json");
    std::ofstream(data() / "levels" / "a.json") << R"({"format": 1, "id": "a", "name": "A", "levels": [{"base": 5}]})";
    // Escape returns to the menu and the second tap opens the list again, so the packs are read
    // twice in one process. The check on stderr below depends on that.
    const auto states = run("wait 1500\ntap 118 160\nwait 1500\nstate -\nkey Escape\nwait 1500\n"
                            "tap 118 160\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 2u);
    const json& list = states[0];
    EXPECT_EQ(list["scene"], "balance_packs");
    EXPECT_EQ(buttons(list), (std::vector<std::string>{"backButton", "myLevelsButton", "pack1", "pack2", "pack3"}));
    EXPECT_TRUE(showsText(list, "Brimble"));
    EXPECT_TRUE(showsText(list, "by The Brimble team   0 / 15 won   0 stars"));
    EXPECT_TRUE(showsText(list, "a.json"));
    // The row cuts the fault short with dots; the whole sentence is expected only on stderr.
    EXPECT_TRUE(showsText(list, "level 1: \"base\" must be one of the base wid..."));
    EXPECT_TRUE(showsText(list, "Proven"));
    EXPECT_EQ(states[1]["scene"], "balance_packs");
    // Said once on stderr, though the list was read twice.
    EXPECT_EQ(last_.err, "brimble: level pack skipped: a.json: level 1: \"base\" must be one of the base widths 260, "
                         "210, 140, 70\n");
}

TEST_F(PackScreens, KeysAndGamepadReachTheGridAndBack) {
    // Tab to the first pack (after Back), Enter opens its grid; Escape and B lead back.
    const auto states = run("wait 1500\ntap 118 160\nwait 1500\nkey Tab\nkey Tab\nkey Return\nwait 1500\nstate -\n"
                            "key Escape\nwait 1500\nstate -\npad dpdown\npad dpdown\npad a\nwait 1500\nstate -\n"
                            "pad b\nwait 1500\npad b\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["scene"], "balance_packLevels");
    // Every tile draws the same 1-level.png, open or locked, so this counts tiles. With nothing
    // won yet only level 1 is open, which leaves 15 - 1 = 14 locks.
    EXPECT_EQ(countImage(states[0], "1-level.png"), 15);
    EXPECT_EQ(countImage(states[0], "lock-level.png"), 14);
    EXPECT_TRUE(showsText(states[0], "Brimble"));
    EXPECT_EQ(states[1]["scene"], "balance_packs");
    EXPECT_EQ(states[2]["scene"], "balance_packLevels");
    EXPECT_EQ(states[3]["scene"], "balance_menu");
}

// Twenty levels on pages of fifteen make two pages, of 15 and 20 - 15 = 5 tiles.
TEST_F(PackScreens, AGridOfMoreThanFifteenLevelsPages) {
    json pack = {{"format", 1}, {"id", "long"}, {"name", "Long"}, {"levels", json::array()}};
    // The JSON library reads a braced list of pairs that start with a string as an object, so each
    // level becomes an object with four members, while the single-element {"2"} becomes an array.
    for (int i = 0; i < 20; ++i) pack["levels"].push_back({{"base", 140}, {"bottomLineY", 300}, {"targetLineY", 150}, {"pool", {"2"}}});
    std::ofstream(data() / "levels" / "long.json") << pack.dump();
    // The tap at 160 166 takes the second row, since the built-in pack holds the first. On the
    // grid, 260 432 is the next-page button and 60 432 the previous-page one.
    const auto states = run("wait 1500\ntap 118 160\nwait 1500\ntap 160 166\nwait 1500\nstate -\n"
                            "tap 260 432\nwait 100\nstate -\ntap 60 432\nwait 100\nstate -\n");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(countImage(states[0], "1-level.png"), 15);
    EXPECT_TRUE(showsText(states[0], "1 / 2"));
    // The first page offers no way back and the last, below, no way on, so a page button that
    // leads nowhere is not shown.
    EXPECT_EQ(buttons(states[0]), (std::vector<std::string>{"backButton", "nextPageButton"}));
    EXPECT_EQ(countImage(states[1], "1-level.png"), 5);
    EXPECT_EQ(countImage(states[1], "lock-level.png"), 5);  // 16 to 20, none won before them
    EXPECT_TRUE(showsText(states[1], "2 / 2"));
    EXPECT_EQ(buttons(states[1]), (std::vector<std::string>{"backButton", "prevPageButton"}));
    EXPECT_EQ(countImage(states[2], "1-level.png"), 15);
}

TEST_F(PackScreens, AWonPackLevelIsKeptInThePackRecordsAndOpensTheNext) {
    std::filesystem::copy_file(packFile("proof-cut-short.json"), data() / "levels" / "cut.json");
    const json pack = json::parse(std::ifstream(packFile("proof-cut-short.json")));
    const std::string proof = pack["levels"][0]["proof"]["inputs"];
    // The first process plays level 1 with its recorded inputs, and the added 8000 ms leave time
    // for the win to be reached and saved. The pack is named by unproven, not by the file name
    // cut.json, with the level number after the colon. The dumps are not needed here.
    run(proof + "wait 8000\n", {"--pack-level", "unproven:1", "--seed", "7"});
    // This is a new process, so the win it shows can only have come from the data directory.
    const auto states = run("wait 1500\ntap 118 160\nwait 1500\nstate -\ntap 160 166\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 2u);
    // The number of stars is not fixed here: the gold stars counted on the grid must equal the
    // total on the list, so two on the grid require "2 stars" in the row.
    EXPECT_TRUE(showsText(states[0], "by Bot   1 / 2 won   " + std::to_string(countImage(states[1], "star-active.png")) +
                                         " stars"));
    EXPECT_TRUE(showsText(states[0], "by The Brimble team   0 / 15 won   0 stars"));  // the game's own records untouched
    // The pack has two levels: the first is open from the start and its win opens the second, so
    // no lock is left.
    EXPECT_EQ(countImage(states[1], "lock-level.png"), 0);
    // Without this, the comparison of star totals would also pass with zero on both screens.
    EXPECT_GE(countImage(states[1], "star-active.png"), 1);
}

TEST_F(PackScreens, ALevelWhoseProofWinsIsMarkedProvenOnTheListAndTheGrid) {
    std::filesystem::copy_file(packFile("proven.json"), data() / "levels" / "proven.json");
    const auto states = run("wait 1500\ntap 118 160\nwait 1500\nstate -\ntap 160 166\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["scene"], "balance_packs");
    EXPECT_TRUE(showsText(states[0], "1 / 1 proven"));
    EXPECT_TRUE(showsText(states[0], "0 / 15 proven"));  // the game's own levels hold no proofs
    EXPECT_EQ(states[1]["scene"], "balance_packLevels");
    EXPECT_EQ(countImage(states[1], "proven-mark.png"), 1);
}

TEST_F(PackScreens, AnEditedProofThatNoLongerWinsIsNotProvenAndTheLevelStillOpens) {
    json pack = json::parse(std::ifstream(packFile("proven.json")));
    // The try stopped after its first piece: the file is sound, the proof wins no more.
    const std::string inputs = pack["levels"][0]["proof"]["inputs"];
    std::string shortened;
    std::istringstream lines(inputs);
    std::string line;
    // getline strips the line end, so it is put back for each of the three lines kept.
    for (int i = 0; i < 3 && std::getline(lines, line); ++i) shortened += line + "\n";
    pack["levels"][0]["proof"]["inputs"] = shortened;
    std::ofstream(data() / "levels" / "proven.json") << pack.dump(2);
    // The last tap, at 59 84, is on the first tile of the grid.
    const auto states = run("wait 1500\ntap 118 160\nwait 1500\nstate -\ntap 160 166\nwait 1500\nstate -\n"
                            "tap 59 84\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(showsText(states[0], "0 / 1 proven"));
    EXPECT_EQ(countImage(states[1], "proven-mark.png"), 0);
    // A missing mark does not lock anything: the level opens from the grid as usual.
    EXPECT_EQ(states[2]["scene"], "balance_packLevel");
    EXPECT_EQ(states[2]["level"]["pack"]["id"], "proven");
}

// Both runs read the same data directory. A dump that depended on how far the checking of proofs
// had got would differ between them.
TEST_F(PackScreens, EveryRunDumpsTheSameMarks) {
    std::filesystem::copy_file(packFile("proven.json"), data() / "levels" / "proven.json");
    std::filesystem::copy_file(packFile("proof-cut-short.json"), data() / "levels" / "cut.json");
    const std::string script = "wait 1500\ntap 118 160\nwait 1500\nstate -\n";
    const auto first = run(script);
    const auto second = run(script);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0]["objects"], second[0]["objects"]);
    // Equal dumps alone would also pass if neither run showed its marks, so one is checked for the
    // finished count.
    EXPECT_TRUE(showsText(first[0], "1 / 1 proven"));
}

}  // namespace
