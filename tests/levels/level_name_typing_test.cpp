// The level's name typed in the editor: what is typed is saved and read back from the
// pack file, a refused or unchanged name changes nothing, keys while the field edits never
// leave the screen (Escape gives back the old name, a second Escape leaves as before), the
// pad's D-pad offers the preset names, and a session that types a name replays to its
// digest. The controls are found by their ids in the state dump, wherever they are drawn.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui.h"
#include "game/levels/pack_file.h"
#include "harness/headless_game.h"

namespace {

using nlohmann::json;

constexpr const char* kNameField = "levelNameButton";

class LevelNameTyping : public ::testing::Test {
protected:
    explicit LevelNameTyping(std::filesystem::path recordFile = {})
        : game_(harness::HeadlessGame::Options{.seed = 3, .recordFile = std::move(recordFile)}) {}

    void SetUp() override {
        game_.wait(1500);
        tapButton("moreLevelsButton");
        game_.wait(1500);
        tapButton("myLevelsButton");
        game_.wait(1500);
        ASSERT_EQ(game_.state()["scene"], "balance_levelEditor");
    }

    void tapButton(const std::string& id) {
        const json state = game_.state();
        for (const json& o : state["objects"]) {
            if (o.value("button", "") == id) {
                game_.tap(o["x"], o["y"]);
                game_.wait(50);
                return;
            }
        }
        ADD_FAILURE() << "no button " << id;
    }
    void run(const std::string& script) { game_.run(script + "wait 50\n"); }
    json entry() { return game_.state()["textEntry"]; }
    std::string sceneName() { return game_.state()["scene"]; }
    bool shows(const std::string& text) { return !game_.findText(text).is_null(); }
    std::string savedName() {
        tapButton("saveButton");
        run("alert 1\n");
        const game::PackRead read = game::readPackFile(game_.dataDir() / "levels" / "my-levels.json");
        if (!read.pack) return "(no pack: " + (read.faults.empty() ? "" : read.faults.front().what) + ")";
        return read.pack->levels.at(0).row.name;
    }
    // Backspace enough times to clear the preset name.
    static std::string cleared() {
        std::string keys;
        for (int i = 0; i < 12; ++i) keys += "key Backspace\n";
        return keys;
    }

    harness::HeadlessGame game_;
};

TEST_F(LevelNameTyping, ATypedNameIsSavedAndReadBackFromThePackFile) {
    EXPECT_TRUE(entry().is_null());
    tapButton(kNameField);
    EXPECT_EQ(entry(), (json{{"editing", true}, {"id", kNameField}, {"text", "First Steps"}}));
    run(cleared() + "text Été ☃ tower\nkey Backspace\n");
    EXPECT_EQ(entry()["text"], "Été ☃ towe");  // Backspace takes off a whole character
    EXPECT_TRUE(shows("1 / 1: Été ☃ towe|"));
    run("key Return\n");
    EXPECT_TRUE(entry().is_null());
    EXPECT_TRUE(shows("1 / 1: Été ☃ towe"));
    EXPECT_EQ(savedName(), "Été ☃ towe");
}

TEST_F(LevelNameTyping, AClickElsewhereConfirmsAndTheFieldHoldsAtMostTwentyFourCharacters) {
    tapButton(kNameField);
    run(cleared() + "text ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
    EXPECT_EQ(entry()["text"], "ABCDEFGHIJKLMNOPQRSTUVWX");
    tapButton("supplyMoreButton");  // confirms the name, then does its own work
    EXPECT_TRUE(entry().is_null());
    EXPECT_TRUE(shows("Supply 11"));
    EXPECT_EQ(savedName(), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(LevelNameTyping, KeysWhileEditingNeverLeaveTheScreen) {
    tapButton("supplyMoreButton");  // a change not saved: leaving asks
    tapButton(kNameField);
    run("text Pp\nkey P\nkey Backspace\nkey Tab\nkey Space\n");  // P pauses nothing, Backspace is no way back
    EXPECT_EQ(sceneName(), "balance_levelEditor");
    EXPECT_EQ(entry()["text"], "First StepsP");
    run("key Escape\n");  // gives back the old name
    EXPECT_EQ(sceneName(), "balance_levelEditor");
    EXPECT_TRUE(entry().is_null());
    EXPECT_TRUE(game_.state()["alerts"].empty());
    EXPECT_TRUE(shows("1 / 1: First Steps"));
    run("key Escape\n");  // then Escape leaves as before: asks first
    ASSERT_EQ(game_.state()["alerts"].size(), 1u);
    EXPECT_EQ(game_.state()["alerts"][0]["message"], "Leave without saving?");
}

TEST_F(LevelNameTyping, AnEmptyAllSpaceOrUnchangedNameKeepsTheOldOneAndChangesNothing) {
    for (const std::string& typed : {cleared(), cleared() + "text \"   \"\n", std::string("text \"\"\n")}) {
        tapButton(kNameField);
        run(typed + "key Return\n");
        EXPECT_TRUE(shows("1 / 1: First Steps")) << typed;
    }
    run("key Escape\nwait 1500\n");  // nothing changed: leaving asks nothing
    EXPECT_EQ(sceneName(), "balance_packs");
}

TEST_F(LevelNameTyping, ThePadStartsTheEditOffersThePresetNamesAndConfirms) {
    tapButton(kNameField);
    run("pad dpright\npad dpright\npad dpleft\n");
    EXPECT_EQ(entry()["text"], "Tall Order");
    run("pad a\n");
    EXPECT_TRUE(entry().is_null());
    EXPECT_EQ(savedName(), "Tall Order");
    tapButton(kNameField);
    run("text  and more\npad b\n");  // B cancels
    EXPECT_TRUE(shows("1 / 1: Tall Order"));
}

TEST_F(LevelNameTyping, TheFocusRingsEnterOrThePadsAStartsTheEdit) {
    for (const char* start : {"key Return\n", "pad a\n"}) {
        for (int tabs = 0; tabs < 40; ++tabs) {
            const engine::DisplayObject* focused = game_.ui().focus().focused();
            if (focused && focused->name == kNameField) break;
            run("key Tab\n");
        }
        run(start);
        EXPECT_EQ(entry()["editing"], true) << start;
        run("text !\nkey Return\n");
        EXPECT_TRUE(entry().is_null()) << start;
    }
    EXPECT_TRUE(shows("1 / 1: First Steps!!"));
}

class RecordedNameTyping : public LevelNameTyping {
protected:
    static std::filesystem::path file() { return temp().path() / "typing.replay"; }
    static harness::TempDir& temp() {
        static harness::TempDir dir;
        return dir;
    }
    RecordedNameTyping() : LevelNameTyping(file()) {}
};

TEST_F(RecordedNameTyping, ASessionThatTypesANameReplaysToItsDigest) {
    tapButton(kNameField);
    run(cleared() + "text \" Stack #1 \"\nkey Backspace\nkey Return\n");
    EXPECT_TRUE(shows("1 / 1: Stack #1"));
    game_.finishRecording();
    const std::string recording = harness::readFile(file());
    EXPECT_NE(recording.find("\ntext \" Stack #1 \"\n"), std::string::npos) << recording;
    const harness::ProcessResult replayed =
        harness::runBrimble({"--headless", "--script", file().string()}, "",
                            {{"XDG_DATA_HOME", (temp().path() / "home-data").string()},
                             {"HOME", (temp().path() / "home").string()}});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
}

}  // namespace
