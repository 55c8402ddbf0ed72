// Changes the editor has not saved survive the game's end: each change is kept in a draft,
// a game quit (Ctrl+Q) in the middle of editing opens the editor next time on the changes,
// which are still changes not saved; SAVE, or leaving without saving, removes the draft; a
// damaged draft is said, kept aside and never read as changes.
#include <filesystem>
#include <fstream>
#include <string>

#include "game/menus/editor_draft.h"
#include "level_editor_fixture.h"

namespace {

using editor_test::kOpenEditor;
using nlohmann::json;

class EditorDraftSession : public editor_test::LevelEditor {
protected:
    std::filesystem::path draft() const { return game::editorDraftFile(data()); }
    // Two more of supply on the first level, then the game quits at once.
    std::string changeThenQuit() const { return kOpenEditor + tap("supplyMoreButton", 2) + "key Ctrl+Q\n"; }
};

TEST_F(EditorDraftSession, ChangesLeftByAQuitComeBackAsChangesNotSaved) {
    run(changeThenQuit());
    ASSERT_TRUE(std::filesystem::exists(draft()));
    EXPECT_FALSE(std::filesystem::exists(myLevels()));  // nothing saved

    const auto states = run(kOpenEditor + "state -\nalert 1\nwait 50\nkey Escape\nwait 100\nstate -\n");
    ASSERT_EQ(states.size(), 2u);
    ASSERT_EQ(states[0]["alerts"].size(), 1u);
    EXPECT_EQ(states[0]["alerts"][0]["message"],
              "Your changes not saved when the game last ended are back: SAVE keeps them.");
    EXPECT_EQ(states[0]["editor"]["supply"], 12);
    EXPECT_EQ(states[0]["editor"]["unsaved"], true);
    ASSERT_EQ(states[1]["alerts"].size(), 1u);  // leaving still asks
    EXPECT_EQ(states[1]["alerts"][0]["message"], "Leave without saving?");
}

TEST_F(EditorDraftSession, SavingOrLeavingWithoutSavingRemovesTheDraft) {
    run(changeThenQuit());
    run(kOpenEditor + "alert 1\nwait 50\n" + tap("saveButton") + "alert 1\nwait 50\n");
    EXPECT_FALSE(std::filesystem::exists(draft()));
    const game::PackRead saved = readMyLevels();
    ASSERT_TRUE(saved.pack);
    EXPECT_EQ(saved.pack->levels[0].row.supply, 12);

    run(changeThenQuit());
    ASSERT_TRUE(std::filesystem::exists(draft()));
    const auto states = run(kOpenEditor + "alert 1\nwait 50\nkey Escape\nwait 100\nalert 1\nwait 1500\nstate -\n" +
                            "tap 160 462\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["scene"], "balance_packs");
    EXPECT_FALSE(std::filesystem::exists(draft()));
    EXPECT_EQ(states[1]["editor"]["supply"], 12);  // as saved, not as drafted (14)
    EXPECT_TRUE(states[1]["alerts"].empty());
}

TEST_F(EditorDraftSession, ADamagedDraftIsSaidAndKeptAside) {
    std::filesystem::create_directories(data());
    const std::string damaged = "{\"format\": 1, \"levels\": [";
    std::ofstream(draft()) << damaged;
    const auto states = run(kOpenEditor + "state -\n");
    ASSERT_EQ(states.size(), 1u);
    ASSERT_EQ(states[0]["alerts"].size(), 1u);
    EXPECT_NE(states[0]["alerts"][0]["message"].get<std::string>().find("my-levels-draft.json.damaged"),
              std::string::npos);
    EXPECT_EQ(states[0]["editor"]["supply"], 10);  // a fresh level
    EXPECT_EQ(states[0]["editor"]["unsaved"], false);
    EXPECT_EQ(harness::readFile(data() / "my-levels-draft.json.damaged"), damaged);
}

}  // namespace
