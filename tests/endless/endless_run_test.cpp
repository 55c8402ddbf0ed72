// The endless run and the daily challenge played headless through the ordinary touch path:
// the camera follows the stack, touches land where the camera shows things, the goal line
// rises, lives run out into the results, the day's pieces are the same for every seed, and
// the high scores outlive the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/flow_support.h"
#include "game/endless/endless_pace.h"
#include "game/endless/endless_scene.h"
#include "harness/temp_dir.h"

namespace {

using namespace flowtest;

nlohmann::json runState(harness::HeadlessGame& game) { return game.state()["level"]["endless"]; }

game::EndlessScene* endlessScene(harness::HeadlessGame& game) {
    return dynamic_cast<game::EndlessScene*>(game.engine().scenes().current());
}

// Upright boxes dropped on the middle of the stack, until `goals` goals are held or the
// boxes run out.
void climb(harness::HeadlessGame& game, int goals, int boxes) {
    for (int i = 0; i < boxes && runState(game)["goalsHeld"].get<int>() < goals; ++i) {
        if (levelPhase(game) == "playing") dropAt(game, "5", 160, 80);
        game.wait(1500);
    }
}

harness::HeadlessGame::Options runOn(const std::string& scene, std::uint64_t seed = 1,
                                     const std::filesystem::path& dataDir = {}) {
    harness::HeadlessGame::Options options;
    options.scene = scene;
    options.seed = seed;
    options.dataDir = dataDir;
    return options;
}

TEST(EndlessRun, TheCameraClimbsWithTheStackTheGoalRisesAndTheHudStaysPut) {
    harness::HeadlessGame game(runOn("balance_endless"));
    game.wait(200);
    nlohmann::json start = runState(game);
    EXPECT_EQ(start["camera"], (nlohmann::json{0, 0}));
    EXPECT_EQ(start["lives"], 3);
    EXPECT_EQ(start["goalsHeld"], 0);
    const float firstGoal = start["goalLineY"].get<float>();

    climb(game, 3, 40);
    const nlohmann::json high = runState(game);
    const int held = high["goalsHeld"].get<int>();
    ASSERT_GE(held, 3) << high.dump();
    EXPECT_FLOAT_EQ(high["goalLineY"].get<float>(), firstGoal - static_cast<float>(held) * game::endless::kGoalStep);
    EXPECT_LT(high["camera"][1].get<float>(), -50) << "the view climbed";
    EXPECT_DOUBLE_EQ(high["dropDelayMs"].get<double>(), game::endless::dropDelayMs(held)) << "the pace grew";
    EXPECT_EQ(high["blueSquares"].get<bool>(), held >= game::endless::kBlueSquaresFromStep);
    EXPECT_EQ(high["height"].get<int>(), game::endless::metresOf(game::endless::goalHeight(held - 1)));

    // The head-up display does not move; the goal line shows below it.
    EXPECT_FLOAT_EQ(game.findObject("time.png")["y"].get<float>(), 18);
    const float goalOnScreen = high["goalLineY"].get<float>() - high["camera"][1].get<float>();
    EXPECT_GT(goalOnScreen, 60);
    EXPECT_LT(goalOnScreen, 480);

    // The waiting piece stays at the top of the screen, and a touch there reaches it.
    game::EndlessScene* scene = endlessScene(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->waitingPiece(), nullptr);
    const auto shown = scene->waitingPiece()->view->contentBox();
    EXPECT_NEAR(shown.y, 60, 0.5);
    EXPECT_EQ(game.engine().input().touchTargetAt({shown.x, shown.y}), scene->waitingPiece()->view.get());
}

TEST(EndlessRun, ADropAfterTheViewClimbedLandsUnderTheFinger) {
    harness::HeadlessGame game(runOn("balance_endless"));
    game.wait(200);
    climb(game, 3, 30);
    game.wait(3000);  // the view settles
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "playing"; }, 8000));
    const float camera = runState(game)["camera"][1].get<float>();
    ASSERT_LT(camera, -20);
    game::EndlessScene* scene = endlessScene(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(levelPhase(game), "playing");
    ASSERT_TRUE(scene->reshapeWaitingPiece("5"));
    auto held = scene->waitingPiece()->view;
    game.engine().postTouch(engine::TouchPhase::began, 160, 60);
    game.wait(20);
    game.engine().postTouch(engine::TouchPhase::moved, 110, 200);
    game.wait(20);
    // The piece's bottom is at the finger on the screen, which is 200 - camera in the field.
    const auto box = held->contentBox();
    EXPECT_NEAR(box.x, 110, 0.5);
    EXPECT_NEAR(box.y + box.height / 2, 200, 0.5);
    EXPECT_NEAR(held->y, 200 - box.height / 2 + camera, 0.5) << "placed in the field's own units";
    game.engine().postTouch(engine::TouchPhase::ended, 110, 200);
    game.wait(20);
}

TEST(EndlessRun, ThreePiecesOffTheBaseEndTheRunWithItsResultsAndTheScoreIsKept) {
    harness::TempDir data;
    {
        harness::HeadlessGame game(runOn("balance_endless", 1, data.path()));
        game.wait(200);
        throwOffTheSide(game, 2, 2500);
        EXPECT_EQ(runState(game)["lives"], 1);
        EXPECT_EQ(levelPhase(game), "playing");
        throwOffTheSide(game, 1, 2500);
        EXPECT_EQ(levelPhase(game), "lost");
        EXPECT_TRUE(shows(game, "run-over.png"));
        EXPECT_FALSE(game.findText("HEIGHT  0 m").is_null()) << game.state()["objects"].dump();
        tapImage(game, "scores-small.png");
        game.wait(1500);
        EXPECT_EQ(currentScene(game), "balance_scores");
    }
    // A fresh start on the same data finds the run among the scores.
    harness::HeadlessGame again(runOn("balance_scores", 1, data.path()));
    again.wait(1000);
    EXPECT_FALSE(again.findText("none yet").is_null()) << "no daily run was played";
    bool listed = false;
    const nlohmann::json shown = again.state();
    for (const auto& object : shown["objects"]) listed |= object.value("name", std::string()) == "endlessScore";
    EXPECT_TRUE(listed) << again.state()["objects"].dump();
}

std::vector<std::string> firstPieces(std::uint64_t seed, const std::string& scene, int count) {
    harness::HeadlessGame game(runOn(scene, seed));
    game.wait(200);
    std::vector<std::string> images;
    for (int i = 0; i < count; ++i) {
        images.push_back(endlessScene(game)->waitingPiece()->image);
        dropAt(game, "5", 160, 80);  // the shape given; the next one is the run's own
        game.wait(100);
    }
    return images;
}

TEST(DailyChallenge, TheDaysPiecesAreTheSameWhateverTheSeedAndTheFreeRunsDiffer) {
    const auto a = firstPieces(1, "balance_daily", 8);
    const auto b = firstPieces(99, "balance_daily", 8);
    EXPECT_EQ(a, b);
    const auto c = firstPieces(1, "balance_endless", 8);
    const auto d = firstPieces(99, "balance_endless", 8);
    EXPECT_NE(c, d);
    harness::HeadlessGame game(runOn("balance_daily"));
    game.wait(100);
    EXPECT_EQ(runState(game)["date"], "1970-01-01") << "a headless day is its virtual clock's first";
    EXPECT_EQ(runState(game)["kind"], "daily");
}

TEST(EndlessHub, TheMenuButtonOpensTheHubWhichShowsTheDayAndLeadsToEachScreen) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    tapImage(game, "endless.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_endlessHub");
    EXPECT_FALSE(game.findText("TODAY 1970-01-01   BEST  0 m").is_null());
    for (const auto& [button, scene] : std::vector<std::pair<std::string, std::string>>{
             {"daily.png", "balance_daily"}, {"endless-run.png", "balance_endless"}, {"scores.png", "balance_scores"}}) {
        tapImage(game, button);
        game.wait(kFadeDoneMs);
        EXPECT_EQ(currentScene(game), scene);
        game.run("key Escape\nwait 1200\n");
        if (scene != "balance_scores") {
            tapImage(game, "quit.png");  // the pause overlay's way out
            game.wait(kFadeDoneMs);
            tapImage(game, "endless.png");
        }
        game.wait(kFadeDoneMs);
        ASSERT_EQ(currentScene(game), "balance_endlessHub");
    }
}

}  // namespace
