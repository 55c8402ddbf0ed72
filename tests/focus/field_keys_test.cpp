// The field by keys: the arrows drag the waiting piece through its own touch handler (the
// first the touch-down, then steps of 4 units, 16 with Shift), inside the drag's limits;
// Space lifts it; a pointer meanwhile ends the keys' hold so that never two things are
// held; Escape pauses without dropping; the pad's stick and trigger are the same arrows.
#include <gtest/gtest.h>

#include <string>

#include "harness/headless_game.h"

namespace {

class FieldKeys : public ::testing::Test {
protected:
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 4, .scene = "balance_level2"}};

    void SetUp() override {
        game.wait(1200);
        const nlohmann::json gate = game.findObject("tap-to-continue.png");
        if (!gate.is_null()) game.tap(gate["x"].get<float>(), gate["y"].get<float>());
        game.wait(800);
        ASSERT_EQ(level()["state"], "playing");
    }

    nlohmann::json level() { return game.state()["level"]; }
    nlohmann::json waiting() {
        const nlohmann::json now = level();
        for (const auto& piece : now["pieces"]) {
            if (piece["waiting"].get<bool>()) return piece;
        }
        return nullptr;
    }
    int held() {
        int count = 0;
        const nlohmann::json now = level();
        for (const auto& piece : now["pieces"]) count += piece["isFocus"].get<bool>() ? 1 : 0;
        return count;
    }
    float x() { return waiting()["x"].get<float>(); }
    float y() { return waiting()["y"].get<float>(); }
};

TEST_F(FieldKeys, TheFirstArrowIsTheTouchDownAndTheNextOnesStepTheFingerInsideTheLimits) {
    const float x0 = x(), y0 = y();
    game.run("key Left");
    EXPECT_EQ(held(), 1);
    EXPECT_FLOAT_EQ(x(), x0);  // held by its bottom middle: it does not jump
    EXPECT_FLOAT_EQ(y(), y0);
    EXPECT_EQ(waiting()["myName"], "shape");
    struct Step {
        const char* key;
        float dx, dy;
    };
    for (const Step& s : {Step{"Left", -4, 0}, Step{"Shift+Left", -16, 0}, Step{"Down", 0, 4}, Step{"Shift+Down", 0, 16},
                          Step{"Right", 4, 0}, Step{"Up", 0, -4}}) {
        const float bx = x(), by = y();
        game.run(std::string("key ") + s.key);
        EXPECT_FLOAT_EQ(x() - bx, s.dx) << s.key;
        EXPECT_FLOAT_EQ(y() - by, s.dy) << s.key;
    }
    // Far past the left edge the piece stays at the limit, and the way back starts at once.
    for (int i = 0; i < 30; ++i) game.run("key Shift+Left");
    const float edge = x();
    EXPECT_FLOAT_EQ(edge, 0.5f * waiting()["width"].get<float>());
    game.run("key Right");
    EXPECT_FLOAT_EQ(x(), edge + 4);
    game.run("key Space");  // lifted: it drops where it is held, and the next piece waits
    game.wait(50);
    EXPECT_EQ(held(), 0);
    EXPECT_FLOAT_EQ(x(), 160);
}

TEST_F(FieldKeys, APointerThatComesWhileTheKeysHoldThePieceLiftsItFirst) {
    const std::string first = waiting()["image"].get<std::string>();
    game.run("key Down\nkey Shift+Down\nkey Shift+Down");
    ASSERT_EQ(held(), 1);
    const float heldY = y();
    // The finger goes down on the next piece's place (the piece the keys held has dropped).
    game.run("down 160 70");
    EXPECT_LE(held(), 1);
    bool firstDropped = false;
    const nlohmann::json now = level();
    for (const auto& piece : now["pieces"]) {
        if (!piece["waiting"].get<bool>() && piece["image"] == first) firstDropped = piece["y"].get<float>() >= heldY;
    }
    EXPECT_TRUE(firstDropped);
    game.run("move 200 120\nkey Left\nmove 210 130");
    EXPECT_LE(held(), 1);
    EXPECT_FLOAT_EQ(x(), 210);  // the key did nothing while the finger held the piece
    game.run("up 210 130");
    game.wait(50);
    EXPECT_EQ(held(), 0);
}

TEST_F(FieldKeys, EscapeWhileTheKeysHoldThePiecePausesAndDropsNothing) {
    game.run("key Down\nkey Shift+Right");
    ASSERT_EQ(held(), 1);
    const std::size_t pieces = level()["pieces"].size();
    game.run("key Escape");
    game.wait(200);
    EXPECT_EQ(level()["state"], "paused");
    EXPECT_EQ(level()["pieces"].size(), pieces);
    EXPECT_FALSE(waiting().is_null());
    EXPECT_EQ(held(), 0);
}

TEST_F(FieldKeys, TheStickIsAnArrowThatRepeatsWhileHeldAndTheTriggerMakesTheStepsLarge) {
    game.run("stick 1 0");  // the touch-down
    ASSERT_EQ(held(), 1);
    const float x0 = x();
    game.wait(250);
    EXPECT_FLOAT_EQ(x(), x0);  // not yet repeating
    game.wait(100);
    EXPECT_FLOAT_EQ(x(), x0 + 4);
    game.wait(160);  // two more repeats, 80 ms apart
    EXPECT_FLOAT_EQ(x(), x0 + 12);
    game.run("stick 0.2 0.1");  // inside the half throw: let go of the arrow
    game.wait(500);
    EXPECT_FLOAT_EQ(x(), x0 + 12);
    game.run("pad rt\npad dpleft");
    EXPECT_FLOAT_EQ(x(), x0 - 4);
    game.run("pad rt-off\npad dpleft\npad a");
    EXPECT_EQ(held(), 0);
}

TEST_F(FieldKeys, StartPausesAndResumesAndBGoesBackAsEscape) {
    game.run("pad start");
    game.wait(1200);
    EXPECT_EQ(level()["state"], "paused");
    game.run("pad start");
    game.wait(1200);
    EXPECT_EQ(level()["state"], "playing");
    game.run("pad b");
    game.wait(1200);
    EXPECT_EQ(level()["state"], "paused");
}

}  // namespace
