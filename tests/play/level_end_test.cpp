// How a level is decided: the count-down and the win, a count-down called off, the two
// losses, the sensor rule, pause and resume, and replaying a script.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "game/levels/built_in_levels.h"
#include "game/kit/saved_game.h"
#include "game/storage/level_records.h"
#include "level_fixture.h"

namespace playtest {
namespace {

using nlohmann::json;

// Level 2: the target line at 192 is reached by five upright boxes stacked on the base.
constexpr int kStackLevel = 2;
constexpr int kStackHeight = 5;

// Drops upright boxes on the middle of the base, one at a time, until the stack is complete.
void buildStack(LevelGame& level, int pieces = kStackHeight) {
    for (int i = 0; i < pieces; ++i) {
        level.dropAt("5", 160, 80);
        level.game.wait(1500);
    }
}

// Drops pieces past the left and right edges of the base, where they fall off the field.
void dropOffTheSide(LevelGame& level, int pieces) {
    for (int i = 0; i < pieces; ++i) {
        level.dropAt("5", i % 2 ? 0 : 320, 66, 50);
        level.game.wait(100);
    }
}

// Takes the top piece of the stack away and clears the stack's completeness, as a
// blue-square removal or an explosion would.
bool takeTopPieceAway(LevelGame& level) {
    game::LevelScene& scene = level.scene();
    game::PiecePtr top;
    for (const game::PiecePtr& piece : scene.pieces()) {
        if (piece != scene.waitingPiece() && (!top || piece->view->y < top->view->y)) top = piece;
    }
    if (!top) return false;
    scene.removePiece(top);
    scene.setCompleteFlag(0);
    return true;
}

int countOf(const std::vector<json>& events, const std::string& key, const json& value) {
    int count = 0;
    for (const json& event : events) count += event.contains(key) && event[key] == value;
    return count;
}

TEST(LevelEnd, AStackHeldAboveTheTargetLineForFourTicksWins) {
    // Through the menu first, so the saved files exist as in a real run.
    harness::HeadlessGame::Options options;
    options.seed = 1;
    LevelGame level(options);
    ASSERT_TRUE(level.game.engine().scenes().gotoScene("balance_level2"));
    level.game.wait(LevelGame::kFadeInMs);
    const int unlockedBefore = game::unlockedLevelCount(level.game.ctx());

    buildStack(level, kStackHeight - 1);
    EXPECT_EQ(level.level()["completeFlag"], 0);
    level.dropAt("5", 160, 80);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 3000));
    const double firstTick = level.game.state()["timeMs"].get<double>();
    json counting = level.level();
    const std::string clockShown = counting["clock"].get<std::string>();
    EXPECT_EQ(counting["countdown"], 2);
    EXPECT_EQ(counting["countStartedFlag"], 1);
    EXPECT_FALSE(level.game.findObject("count3.png").is_null());
    for (const json& piece : counting["pieces"]) EXPECT_FLOAT_EQ(piece["alpha"].get<float>(), 0.4f);

    // Nothing can be dragged or drops by itself while the count runs; the clock stands still.
    const json waitingBefore = level.waitingPiece();
    level.game.run("down 160 60\nmove 100 200\nup 100 200");
    level.game.wait(3100);
    json midway = level.level();
    EXPECT_EQ(midway["state"], "counting");
    EXPECT_EQ(midway["countdown"], 0);
    EXPECT_EQ(midway["clock"], clockShown);
    EXPECT_EQ(level.waitingPiece()["x"], waitingBefore["x"]);
    EXPECT_FALSE(level.game.findObject("count1.png").is_null());

    ASSERT_TRUE(level.waitUntil([&] { return level.phase() != "counting"; }, 2000, 1000.0 / 60));
    json won = level.level();
    EXPECT_EQ(won["state"], "won");
    EXPECT_NEAR(level.game.state()["timeMs"].get<double>() - firstTick, 4500, 20);
    EXPECT_TRUE(won["pieces"].empty());
    EXPECT_EQ(won["completeFlag"], 0);
    EXPECT_TRUE(level.game.findObject("base-box.png").is_null());
    EXPECT_TRUE(level.game.findObject("count1.png").is_null());
    EXPECT_GE(won["heightCount"].get<int>(), kStackHeight);

    // The time handed over is one clock step less than the clock showed.
    const int minutes = std::stoi(clockShown.substr(0, 1));
    const int seconds = std::stoi(clockShown.substr(2));
    const int remaining = minutes * 60 + seconds - 1;
    EXPECT_EQ(level.scene().clock().minutes * 60 + level.scene().clock().seconds, remaining);
    EXPECT_EQ(level.game.ctx().records->timeOfLevel(kStackLevel, 1), 60 - remaining);
    EXPECT_EQ(level.game.ctx().session.savedObjects, 10);

    // Progress: level 2 is won, so level 3 opens.
    EXPECT_EQ(game::unlockedLevelCount(level.game.ctx()), std::max(unlockedBefore, 3));

    // The tick plays once on channel 2, looping, and is stopped at the win.
    auto sounds = level.game.trace("sound");
    int ticks = 0;
    for (const json& s : sounds) {
        if (s.value("file", "") != "tic_tic_time_alert.mp3") continue;
        ++ticks;
        EXPECT_EQ(s["channel"], 2);
        EXPECT_EQ(s["loops"], -1);
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_GE(countOf(level.game.trace("channel"), "channel", 2), 1);
}

TEST(LevelEnd, ACountDownCalledOffStartsAgainFromThree) {
    LevelGame level(kStackLevel);
    buildStack(level, kStackHeight - 1);
    level.dropAt("5", 160, 80);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 3000));
    const std::string clockShown = level.level()["clock"].get<std::string>();

    ASSERT_TRUE(takeTopPieceAway(level));
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "playing"; }, 1600, 1000.0 / 60));
    json calledOff = level.level();
    EXPECT_EQ(calledOff["countdown"], 3);
    EXPECT_EQ(calledOff["completeFlag"], 0);
    EXPECT_TRUE(level.game.findObject("count3.png").is_null());
    for (const json& piece : calledOff["pieces"]) EXPECT_FLOAT_EQ(piece["alpha"].get<float>(), 1);

    // The clock runs again; the waiting piece is the player's again but waits to be touched.
    level.game.wait(6000);
    json later = level.level();
    EXPECT_NE(later["clock"], clockShown);
    json waiting = level.waitingPiece();
    EXPECT_FALSE(waiting["storingY"].is_number()) << "no auto-drop after a called-off count-down";

    level.dropAt("5", 160, 80);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 3000));
    EXPECT_EQ(level.level()["countdown"], 2) << "counts from 3 again";
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() != "counting"; }, 5000));
    EXPECT_EQ(level.phase(), "won");
}

TEST(LevelEnd, TheClockRunningOutLoses) {
    LevelGame level(kStackLevel);
    // Keep the first piece held, so that nothing drops: every touch-down restarts its
    // delay, and a cancelled touch leaves it held.
    while (level.game.state()["timeMs"].get<double>() < 58900 - 4000) {
        level.game.run("down 160 60\ncancel 160 60");
        level.game.wait(4000);
    }
    level.game.wait(59050 - level.game.state()["timeMs"].get<double>());
    EXPECT_EQ(level.level()["clock"], "0:01");
    EXPECT_EQ(level.phase(), "playing");
    level.game.wait(1000);  // the loss is found within 100 ms of 0:00
    json lost = level.level();
    EXPECT_EQ(lost["state"], "lost");
    EXPECT_EQ(lost["clock"], "0:00");
    EXPECT_TRUE(lost["pieces"].empty());
    EXPECT_TRUE(level.game.findObject("base-box.png").is_null());
    json pause = level.game.findObject("pause.png");
    ASSERT_FALSE(pause.is_null());
    EXPECT_FALSE(pause["isActive"].get<bool>());
    // Nothing is counted after the end.
    level.game.wait(3000);
    EXPECT_EQ(level.level()["clock"], "0:00");
    EXPECT_TRUE(level.level()["pieces"].empty());
}

TEST(LevelEnd, TheSupplyRunningOutLoses) {
    LevelGame level(kStackLevel);
    dropOffTheSide(level, 9);
    ASSERT_TRUE(level.waitUntil([&] { return level.level()["supply"] == 1; }, 3000));
    EXPECT_FALSE(level.game.findText("1 / 10").is_null());
    EXPECT_EQ(level.phase(), "playing");
    dropOffTheSide(level, 1);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "lost"; }, 3000));
    EXPECT_EQ(level.level()["supply"], 0);
}

TEST(LevelEnd, TwoPiecesFallingOffTogetherWithOneLeftStopTheSupplyAtNothing) {
    LevelGame level(kStackLevel);
    dropOffTheSide(level, 9);
    ASSERT_TRUE(level.waitUntil([&] { return level.level()["supply"] == 1; }, 3000));
    buildStack(level, 2);
    // Both pieces of the stack go over the edge at the same moment.
    for (const game::PiecePtr& piece : level.scene().pieces()) {
        if (piece != level.scene().waitingPiece()) piece->view->y = level.scene().baseY() + 80;
    }
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "lost"; }, 1000, 1000.0 / 60));
    EXPECT_EQ(level.level()["supply"], 0);
    EXPECT_FALSE(level.game.findText("0 / 10").is_null());
}

TEST(LevelEnd, TheSupplyRunningOutLosesDuringACountDown) {
    LevelGame level(kStackLevel);
    dropOffTheSide(level, 9);
    ASSERT_TRUE(level.waitUntil([&] { return level.level()["supply"] == 1; }, 3000));
    buildStack(level, kStackHeight - 1);

    // Time the last two drops against the count-down's ticks (every 1500 ms from the start):
    // a last piece off the side first, then the top of the stack set down just above it,
    // so the stack is complete before the next tick and the piece falls off after it.
    const double now = level.game.state()["timeMs"].get<double>();
    level.game.wait(std::fmod(900 - std::fmod(now, 1500) + 1500, 1500));
    dropOffTheSide(level, 1);
    level.dropAt("5", 160, 185);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 1500, 1000.0 / 60));
    EXPECT_EQ(level.level()["supply"], 1) << "the last piece is still falling";
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() != "counting"; }, 5000, 1000.0 / 60));
    EXPECT_EQ(level.phase(), "lost");
    EXPECT_EQ(level.level()["supply"], 0);
    EXPECT_TRUE(level.game.findObject("count3.png").is_null() && level.game.findObject("count2.png").is_null() &&
                level.game.findObject("count1.png").is_null());
}

TEST(LevelEnd, APieceSetDownHighAgainstAnotherFallsThroughAndCostsOne) {
    LevelGame level(kStackLevel);
    buildStack(level, 3);  // its top stands above the bottom line
    level.dropAt("5", 165, 263);  // pressed into the top piece, as low as the drag allows
    level.game.wait(100);
    json pressed;
    const json pieces = level.level()["pieces"];
    for (const json& piece : pieces) {
        if (piece["sensor"].get<bool>()) pressed = piece;
    }
    ASSERT_FALSE(pressed.is_null()) << "the piece turned into a sensor";
    EXPECT_EQ(pressed["countingHeightFlag"], 1);
    ASSERT_TRUE(level.waitUntil([&] { return level.level()["supply"] == 9; }, 3000));
    EXPECT_EQ(level.level()["pieces"].size(), 4u) << "three on the stack and the waiting one";
}

TEST(LevelEnd, PauseFreezesTheLevelAndResumeGoesOnWithTheCountDown) {
    LevelGame level(kStackLevel);
    buildStack(level, kStackHeight - 1);
    level.dropAt("5", 160, 80);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 3000));
    level.game.wait(1600);
    json before = level.level();
    ASSERT_EQ(before["countdown"], 1);

    level.game.tap(300, 16);
    level.game.wait(1100);  // the resume button slides in
    json paused = level.level();
    EXPECT_EQ(paused["state"], "paused");
    EXPECT_EQ(paused["countdown"], 1) << "a pause keeps the count-down's value";
    EXPECT_EQ(paused["completeFlag"], 0);
    for (const json& piece : paused["pieces"]) EXPECT_FLOAT_EQ(piece["alpha"].get<float>(), 1);
    json resume = level.game.findObject("resume.png");
    ASSERT_FALSE(resume.is_null());
    EXPECT_FLOAT_EQ(resume["y"].get<float>(), 175);
    EXPECT_FALSE(level.game.findObject("pause.png")["isActive"].get<bool>());
    EXPECT_GE(countOf(level.game.trace("channel"), "op", "pause"), 1);
    // A shade dims the whole field, head-up display included, under the Resume button.
    const auto& layers = level.scene().view().children();
    auto layerOf = [&](const engine::DisplayObject* object) {
        return std::find_if(layers.begin(), layers.end(), [&](const auto& o) { return o.get() == object; }) -
               layers.begin();
    };
    auto shade = std::find_if(layers.begin(), layers.end(), [](const auto& o) {
        return dynamic_cast<const engine::Rect*>(o.get()) && o->width == 320 && o->height == 480;
    });
    ASSERT_NE(shade, layers.end()) << "no shade over the paused field";
    EXPECT_FLOAT_EQ((*shade)->alpha, 1) << "faded in by now";
    for (const auto& piece : level.scene().pieces()) EXPECT_GT(shade - layers.begin(), layerOf(piece->view.get()));
    auto resumeButton = std::find_if(layers.begin(), layers.end(), [](const auto& o) { return o->name == "resumeButton"; });
    ASSERT_NE(resumeButton, layers.end());
    EXPECT_LT(shade, resumeButton);

    level.game.wait(10000);
    json still = level.level();
    EXPECT_EQ(still["clock"], paused["clock"]);
    EXPECT_EQ(still["pieces"], paused["pieces"]) << "nothing moves while paused";

    level.game.tap(160, 175);
    level.game.wait(50);
    EXPECT_TRUE(level.game.findObject("resume.png").is_null());
    EXPECT_NE(level.phase(), "paused");
    for (const auto& layer : level.scene().view().children()) {
        EXPECT_EQ(dynamic_cast<const engine::Rect*>(layer.get()), nullptr) << "the shade goes with the pause";
    }
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "won"; }, 3500, 1000.0 / 60));
}

TEST(LevelEnd, APieceHeldWhenTheCountDownBeginsLetsGoOfTheTouch) {
    // The player holds the next piece while the stack settles; the count-down takes it away.
    struct Case {
        const char* name;
        bool callOff;  // take the top piece away before pressing pause
    };
    for (const Case& c : {Case{"pause during the count-down", false}, Case{"pause after a call-off", true}}) {
        SCOPED_TRACE(c.name);
        LevelGame level(kStackLevel);
        buildStack(level, kStackHeight - 1);
        level.dropAt("5", 160, 80);
        level.game.run("down 160 60\nmove 100 150");
        ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 3000));
        level.game.run("up 100 150");
        const json held = level.waitingPiece();
        EXPECT_FALSE(held["isFocus"].get<bool>());
        if (c.callOff) {
            ASSERT_TRUE(takeTopPieceAway(level));
            ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "playing"; }, 1600, 1000.0 / 60));
        }

        level.game.tap(300, 16);
        EXPECT_EQ(level.phase(), "paused") << "the pause button answers";
        const json after = level.waitingPiece();
        EXPECT_FLOAT_EQ(after["x"].get<float>(), held["x"].get<float>()) << "the tap did not drag the piece";
        EXPECT_FLOAT_EQ(after["y"].get<float>(), held["y"].get<float>());
        EXPECT_TRUE(after["storingY"].is_null()) << "nor drop it";
        const std::string at = std::to_string(after["x"].get<float>()) + " " + std::to_string(after["y"].get<float>());
        level.game.run("down " + at + "\nmove 200 150\nup 200 150");
        level.game.wait(6000);
        EXPECT_EQ(level.waitingPiece(), after) << "nothing can be dragged or dropped while paused";

        // After the resume the stack loses its top, and once the count-down is called off
        // the piece is the player's again, though no drop timer will let it go by itself.
        level.game.wait(1100);
        level.game.tap(160, 175);
        ASSERT_NE(level.phase(), "paused");
        if (!c.callOff) {
            ASSERT_TRUE(takeTopPieceAway(level));
        }
        ASSERT_TRUE(level.waitUntil(
            [&] { return level.level()["countdown"] == 3 && level.game.findObject("count3.png").is_null(); }, 1600,
            1000.0 / 60));
        level.game.run("down " + at + "\nmove 200 150");
        EXPECT_FLOAT_EQ(level.waitingPiece()["x"].get<float>(), 200) << "dragged again";
        level.game.run("up 200 150");
        EXPECT_FLOAT_EQ(level.waitingPiece()["y"].get<float>(), 60) << "dropped, and the next piece offered";
    }
}

TEST(LevelEnd, PauseSoundsOnPressOrOnReleaseByLevel) {
    for (int number : {2, 5}) {
        LevelGame level(number);
        if (game::findLevel(number)->gate) {
            json button = level.game.findObject("tap-to-continue.png");
            level.game.tap(button["x"].get<float>(), button["y"].get<float>());
        }
        auto clicks = [&] { return countOf(level.game.trace("sound"), "file", "button_click.mp3"); };
        const int before = clicks();
        level.game.run("down 300 16");
        const bool onRelease = game::findLevel(number)->pauseSoundOnRelease;
        EXPECT_EQ(clicks() - before, onRelease ? 0 : 1) << number;
        level.game.run("up 300 16");
        EXPECT_EQ(clicks() - before, 1) << number;
        EXPECT_EQ(level.phase(), "paused") << number;
    }
}

TEST(LevelEnd, TheSameScriptAndSeedGiveTheSameState) {
    harness::TempDir dir;
    const std::string script =
        "wait 400\n"
        "drag 160 60 120 150 300\n"
        "wait 1500\n"
        "drag 160 60 200 120 300\n"
        "wait 6000\n"
        "state " + (dir.path() / "state.json").string() + "\n";
    auto runOnce = [&](const std::string& name) {
        std::filesystem::path data = dir.path() / name;
        harness::ProcessResult result =
            harness::runBrimble({"--headless", "--script", "-", "--scene", "balance_level6", "--seed", "42",
                                 "--data-dir", (data / "data").string(), "--temp-dir", (data / "tmp").string(),
                                 "--settings", harness::writeTestSettings(dir.path() / "links.json").string()},
                                script);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        json state = json::parse(harness::readFile(dir.path() / "state.json"));
        return state;
    };
    json first = runOnce("a");
    json second = runOnce("b");
    ASSERT_FALSE(first["level"].is_null());
    EXPECT_GE(first["level"]["pieces"].size(), 3u);
    EXPECT_EQ(first["level"], second["level"]);
    EXPECT_EQ(first["objects"], second["objects"]);
}

}  // namespace
}  // namespace playtest
