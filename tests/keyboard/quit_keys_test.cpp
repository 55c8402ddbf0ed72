// Quitting from inside the game: Escape (or the gamepad's B) on the main menu asks "Quit?",
// Yes ends the game and No stays; Ctrl+Q ends it from any screen. A quit is the window's
// close: the saves that are due are written, and nothing else is (no win, no loss).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/alerts.h"
#include "game/storage/level_records.h"
#include "harness/file_size_limit.h"
#include "key_runs.h"
#include "level_runs.h"

namespace keytest {
namespace {

namespace fs = std::filesystem;

bool quitAlertOpen(Game& game) {
    const auto open = game.ui().alerts().open();
    return !open.empty() && open.back().title == "Quit?" &&
           open.back().buttons == std::vector<std::string>{"Yes", "No"};
}

// The data directory's files, byte for byte.
std::map<std::string, std::string> savedFiles(Game& game) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(game.dataDir())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Checks that the game has ended: once, said in the trace, and no step runs after it.
void expectEnded(Game& game) {
    EXPECT_TRUE(game.engine().hasQuit());
    EXPECT_EQ(game.trace("quit").size(), 1u);
    const auto steps = game.engine().stepCount();
    game.run("wait 1000\nkey Escape\ntap 160 220");
    EXPECT_EQ(game.engine().stepCount(), steps) << "the script gives no input after the quit";
}

TEST(QuitKeys, EscapeOnTheMainMenuAsksAndOnlyYesEndsTheGame) {
    struct Case {
        const char* name;
        const char* script;  // after the menu has come up
        bool ends;
    };
    const Case cases[] = {
        {"Escape asks", "key Escape\nwait 100", false},
        {"Backspace asks", "key Backspace\nwait 100", false},
        {"the gamepad's B asks", "pad b\nwait 100", false},
        {"Escape then Escape is No", "key Escape\nwait 100\nkey Escape\nwait 100", false},
        {"Escape then No", "key Escape\nwait 100\nalert 2\nwait 100", false},
        {"B then B is No", "pad b\nwait 100\npad b\nwait 100", false},
        {"Escape then Enter is Yes", "key Escape\nwait 100\nkey Return\nwait 100", true},
        {"Escape then Space is Yes", "key Escape\nwait 100\nkey Space\nwait 100", true},
        {"Escape then Yes", "key Escape\nwait 100\nalert 1", true},
        {"B then A is Yes", "pad b\nwait 100\npad a\nwait 100", true},
        // The focus ring goes over the alert's answers: Enter presses the one it shows.
        {"Tab shows Yes, Enter presses it", "key Escape\nwait 100\nkey Tab\nwait 100\nkey Return\nwait 100", true},
        {"Tab, Right shows No, Enter presses it",
         "key Escape\nwait 100\nkey Tab\nwait 100\nkey Right\nwait 100\nkey Return\nwait 100", false},
        {"the shoulder and the D-pad show No, A presses it",
         "pad b\nwait 100\npad rb\nwait 100\npad dpright\nwait 100\npad a\nwait 100", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = gameAt(kMainMenu);
        const auto saved = savedFiles(*game);
        game->run(c.script);
        EXPECT_EQ(game->engine().hasQuit(), c.ends);
        EXPECT_EQ(currentScene(*game), "balance_menu");
        if (c.ends) {
            expectEnded(*game);
            EXPECT_EQ(savedFiles(*game), saved) << "nothing is due on the menu: nothing is written";
        } else {
            const bool answered = !game->trace("alertAnswer").empty();
            EXPECT_EQ(quitAlertOpen(*game), !answered) << "asked, and not yet answered";
            if (answered) EXPECT_EQ(game->trace("alertAnswer")[0]["index"], 2) << "the answer was No";
            EXPECT_TRUE(game->trace("quit").empty());
        }
    }
}

TEST(QuitKeys, TheQuestionIsAskedOnlyOnTheMainMenu) {
    // Elsewhere Escape keeps its own meaning (keys_test.cpp): it asks nothing.
    for (const Reach& reach : {kLevelSelection, kHelpScene, kLevelPlaying, kLevel5Hint}) {
        auto game = gameAt(reach);
        game->run("key Escape\nwait 600");
        EXPECT_FALSE(quitAlertOpen(*game)) << currentScene(*game);
        EXPECT_FALSE(game->engine().hasQuit());
    }
}

TEST(QuitKeys, CtrlQEndsTheGameFromEveryScreenAndRecordsNothing) {
    const Reach kLockedLevelAlert = [](Game& game) {
        kLevelSelection(game);
        game.ctx().ui.alerts().show("Note:", "This Level Is Locked, Until Previous Levels Are Completed.", {"OK"});
        game.wait(100);
    };
    const Reach kQuitAlert = [](Game& game) {
        kMainMenu(game);
        game.run("key Escape\nwait 100");
    };
    const struct {
        const char* screen;
        Reach reach;
    } cases[] = {
        {"the main menu", kMainMenu},          {"the level selection", kLevelSelection},
        {"help", kHelpScene},                  {"a level playing", kLevelPlaying},
        {"a level behind its start gate", kLevelBehindItsGate},
        {"a paused level", kLevelPaused},      {"help over a paused level", kHelpPopup},
        {"a hint", kLevel5Hint},               {"an alert", kLockedLevelAlert},
        {"the quit question", kQuitAlert},     {"the rating prompt", kRatingPrompt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto game = gameAt(c.reach);
        const std::string scene = currentScene(*game);
        const nlohmann::json level = game->state()["level"];
        const auto saved = savedFiles(*game);
        game->run("key Ctrl+Q");
        expectEnded(*game);
        EXPECT_EQ(currentScene(*game), scene) << "no scene is left on the way out";
        EXPECT_EQ(savedFiles(*game), saved) << "a quit records no win, no loss, no setting";
        if (!level.is_null()) {
            EXPECT_EQ(game->state()["level"]["state"], level["state"]) << "the level is neither won nor lost";
        }
    }
}

TEST(QuitKeys, OnlyCtrlQQuits) {
    for (const char* key : {"Q", "Shift+Q", "Alt+Q", "Repeat+Ctrl+Q", "Ctrl+W", "Ctrl+Escape"}) {
        auto game = gameAt(kLevelPlaying);
        game->run(std::string("key ") + key + "\nwait 100");
        EXPECT_FALSE(game->engine().hasQuit()) << key;
    }
}

// Level 2 won while no save can be written: the records keep the win for the run. Ctrl+Q in
// the next level is its last chance, and the quit writes it, with the progress it opens.
TEST(QuitKeys, CtrlQWritesAWinKeptFromAFailedSave) {
    auto game = gameAt(kMainMenu);
    {
        harness::FileSizeLimit full(0);
        ASSERT_TRUE(full.applied());
        kLevelComplete(*game);
    }
    const fs::path records = game->dataDir() / "data.db";
    EXPECT_EQ(game::LevelRecords(records).timeOfLevel(2, 1), 0) << "the win is not on disk yet";
    ASSERT_TRUE(game->ctx().records->hasPendingWin(2, 1));
    ASSERT_TRUE(game->engine().scenes().gotoScene("balance_level3"));
    game->wait(kFadeDoneMs);

    game->run("key Ctrl+Q");
    expectEnded(*game);
    EXPECT_GT(game::LevelRecords(records).timeOfLevel(2, 1), 0) << "the kept win is written at the quit";
    EXPECT_FALSE(game->ctx().records->hasPendingWin());
    const nlohmann::json progress = readJson(game->dataDir() / "levelInfo.txt");
    EXPECT_EQ(progress[0]["level"], 2) << "the progress follows the records";
}

// The binary: a quit ends the script with exit code 0 and the trace says so; the script's
// state dump after it shows the game as it ended.
TEST(QuitKeys, AHeadlessScriptEndsAtTheQuitWithExitCodeZero) {
    const struct {
        const char* name;
        const char* input;
    } cases[] = {
        {"Ctrl+Q", "key Ctrl+Q"},
        {"Escape, then Enter on the question", "key Escape\nwait 100\nkey Return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness::TempDir dir;
        const fs::path trace = dir.path() / "trace.jsonl";
        const harness::ProcessResult run = harness::runBrimble(
            {"--headless", "--script", "-", "--data-dir", (dir.path() / "data").string(), "--settings",
             harness::writeTestSettings(dir.path() / "links.json").string(), "--trace", trace.string()},
            std::string("wait 1000\n") + c.input + "\nwait 5000\ntap 160 220\nwait 1000\nstate -\n");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string traced = harness::readFile(trace);
        const auto quitAt = traced.find(R"("event":"quit")");
        ASSERT_NE(quitAt, std::string::npos) << traced;
        EXPECT_EQ(traced.find('\n', quitAt) + 1, traced.size()) << "the quit is the last thing traced";
        const nlohmann::json state = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(state.is_object()) << run.out;
        EXPECT_EQ(state["scene"], "balance_menu");
        EXPECT_LT(state["timeMs"].get<double>(), 1500) << "no wait ran after the quit";
    }
}

}  // namespace
}  // namespace keytest
