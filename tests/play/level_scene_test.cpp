// The level scene played headless: the field each level opens with, offering and
// dropping, the drag limits, the start gate, the count-down, the win and the loss.
#include <algorithm>
#include <cmath>

#include "game/levels/built_in_levels.h"
#include "game/levels/shape_catalogue.h"
#include "game/kit/saved_game.h"
#include "game/storage/level_records.h"
#include "level_fixture.h"

namespace playtest {
namespace {

using nlohmann::json;

// Plays levels through scripted touches and waits, then compares the JSON state dump with the
// level table and the shape catalogue. Each test builds its own LevelGame, whose constructor waits
// out the fade before touches can work. On a gated level passGate has to come before the waiting
// piece can be dragged. A dump is a snapshot, so the tests take a new one after playing on, and
// some keep an older one on purpose to compare with.
std::vector<json> objectsShowing(harness::HeadlessGame& game, const std::string& image) {
    std::vector<json> found;
    // The dump is kept in a local so that it outlives the loop over its objects.
    const json state = game.state();
    for (const json& object : state["objects"]) {
        // The default makes objects without an image simply not match, where plain indexing would
        // need the key to be there.
        if (object.value("image", "") == image) found.push_back(object);
    }
    return found;
}

// Tests for null and not for the value: a piece that was let go but has not landed has the flag 0
// and must count as dropped too.
bool isDropped(const json& piece) { return !piece["collisionFlag"].is_null(); }

// Lets go of the gate of a gated level.
void passGate(LevelGame& level) {
    json button = level.game.findObject("tap-to-continue.png");
    // A fatal assertion leaves only this helper. The calling test goes on, with the gate still up.
    ASSERT_FALSE(button.is_null());
    level.game.tap(button["x"].get<float>(), button["y"].get<float>());
}

TEST(LevelScene, EveryLevelOpensWithItsOwnField) {
    for (const game::LevelRow& desc : game::levelTable()) {
        SCOPED_TRACE("level " + std::to_string(desc.number));
        LevelGame level(desc.number);
        json state = level.level();
        EXPECT_EQ(state["number"], desc.number);
        EXPECT_EQ(state["clock"], "1:00");
        EXPECT_EQ(state["supply"], 10);
        EXPECT_EQ(state["supplyStart"], 10);
        EXPECT_EQ(state["state"], desc.gate ? "gate" : "playing");
        EXPECT_EQ(level.game.ctx().session.currentLevel, desc.number);
        EXPECT_EQ(level.game.ctx().session.gameMode, 1);
        EXPECT_FALSE(level.game.findText("10 / 10").is_null());
        EXPECT_FALSE(level.game.findText("1:00").is_null());

        json waiting = level.waitingPiece();
        ASSERT_FALSE(waiting.is_null());
        // The first piece is drawn from the level's pool, so the test checks membership and not
        // one fixed shape.
        EXPECT_NE(std::find(desc.pool.begin(), desc.pool.end(), waiting["image"].get<std::string>()), desc.pool.end());
        EXPECT_FLOAT_EQ(waiting["x"].get<float>(), 160);
        EXPECT_FLOAT_EQ(waiting["y"].get<float>(), 60);

        // Behind a gate the base and lines wait hidden; then they show.
        if (desc.gate) {
            EXPECT_TRUE(objectsShowing(level.game, "base-box.png").empty());
            EXPECT_FALSE(level.game.findObject(desc.gate->instructionImage).is_null());
            passGate(level);
            level.game.wait(50);
            EXPECT_EQ(level.phase(), "playing");
            EXPECT_TRUE(level.game.findObject(desc.gate->instructionImage).is_null());
        }
        std::vector<json> lines = objectsShowing(level.game, "line.png");
        // Must be fatal, because both elements are read next.
        ASSERT_EQ(lines.size(), 2u);
        std::vector<float> ys = {lines[0]["y"].get<float>(), lines[1]["y"].get<float>()};
        // The order of the objects in the dump is not relied on. Y grows downwards, so after
        // sorting the target line comes first and the bottom line second.
        std::sort(ys.begin(), ys.end());
        EXPECT_FLOAT_EQ(ys[0], desc.targetLineY());
        EXPECT_FLOAT_EQ(ys[1], desc.bottomLineY());
        // The dump names the lines the drawing shows, and the waiting piece's offered size.
        EXPECT_FLOAT_EQ(state["targetLineY"].get<float>(), ys[0]);
        // This state was read before the gate was passed, so on gated levels it also shows that
        // the dump names the lines while they are still hidden.
        EXPECT_FLOAT_EQ(state["bottomLineY"].get<float>(), ys[1]);
        const game::ShapeInfo* shape = game::findShape(waiting["image"].get<std::string>());
        ASSERT_NE(shape, nullptr);
        EXPECT_FLOAT_EQ(waiting["width"].get<float>(), shape->offeredSize.x);
        EXPECT_FLOAT_EQ(waiting["height"].get<float>(), shape->offeredSize.y);
        // The base (the steady obstacle is drawn with the same image, higher up).
        std::vector<json> base;
        for (const json& image : objectsShowing(level.game, "base-box.png")) {
            // The base is told apart from the obstacle by its height on the screen alone, so
            // moving the base means changing this number.
            if (image["y"].get<float>() == 422) base.push_back(image);
        }
        ASSERT_EQ(base.size(), 1u);
        EXPECT_FLOAT_EQ(base[0]["width"].get<float>(), desc.baseWidth);
        EXPECT_FLOAT_EQ(base[0]["height"].get<float>(), 20);
    }
}

TEST(LevelScene, SupplyCarriesTheSavedPiecesOver) {
    LevelGame level(3);
    // The supply is worked out when a level opens, so the saved pieces are set first and the scene
    // is entered again: 10 + 7 = 17.
    level.game.ctx().session.savedObjects = 7;
    ASSERT_TRUE(level.game.engine().scenes().gotoScene("balance_level3"));
    // The constructor waited only for the first scene's fade; the second entry has its own.
    level.game.wait(LevelGame::kFadeInMs);
    EXPECT_EQ(level.level()["supply"], 17);
    EXPECT_EQ(level.level()["supplyStart"], 17);
    EXPECT_FALSE(level.game.findText("17 / 17").is_null());
}

TEST(LevelScene, AnUntouchedPieceDropsAfterTheLevelsDelay) {
    struct Case {
        int level;
        double delayMs;
    };
    for (const Case& c : {Case{2, 5000}, Case{11, 2000}, Case{15, 2000}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelGame level(c.level);
        // Play starts when the scene is built, or when the gate is let go.
        double start = 0;
        if (game::findLevel(c.level)->gate) {
            // Longer than the longest delay in the table, 5000 ms, so a delay that ran on behind
            // the gate would show up as a drop.
            level.game.wait(8000);
            EXPECT_FALSE(isDropped(level.waitingPiece())) << "nothing drops behind the gate";
            passGate(level);
            // Read after the tap, because on a gated level the delay counts from there and not
            // from the start of the game.
            start = level.game.state()["timeMs"].get<double>();
        }
        // Waits until 100 ms before the drop is due, whatever time has already gone by. In level
        // 2, with the 400 ms fade behind it, that is about 5000 - 100 - 400 = 4500 ms. The 150 ms
        // further down then lead about 50 ms past the drop.
        level.game.wait(start + c.delayMs - 100 - level.game.state()["timeMs"].get<double>());
        ASSERT_EQ(level.level()["pieces"].size(), 1u);
        EXPECT_FALSE(isDropped(level.waitingPiece()));
        level.game.wait(150);
        json pieces = level.level()["pieces"];
        ASSERT_EQ(pieces.size(), 2u) << "the next piece is offered at the drop";
        EXPECT_TRUE(isDropped(pieces[0]));
        EXPECT_TRUE(pieces[0]["myName"].is_null()) << "never touched";
        EXPECT_EQ(pieces[0]["notMadePhysicsFlag"], 0);
        // storingY holds the height at which the piece was let go, here the untouched spawn
        // height.
        EXPECT_FLOAT_EQ(pieces[0]["storingY"].get<float>(), 60);
        EXPECT_TRUE(pieces[1]["waiting"].get<bool>());
        EXPECT_GE(level.game.state()["timeMs"].get<double>() - start, c.delayMs);
    }
}

TEST(LevelScene, EveryTouchDownGivesTheWholeDelayAgain) {
    LevelGame level(2);
    level.game.wait(3000);
    level.game.run("down 160 60\nmove 150 120");
    // Together with the first 3000 ms this is well past the level's 5000 ms, so the piece is still
    // held only because the touch-down started the delay afresh.
    level.game.wait(4800);
    json held = level.waitingPiece();
    EXPECT_FALSE(isDropped(held)) << "7.8 s into the level, 4.8 s after the touch";
    EXPECT_TRUE(held["isFocus"].get<bool>());
    EXPECT_EQ(held["myName"], "shape");
    // 4800 + 300 = 5100 ms since the touch, just past the renewed delay.
    level.game.wait(300);
    json pieces = level.level()["pieces"];
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(isDropped(pieces[0]));
    // The finger is still down at this point, so the drop itself has to take the focus away.
    EXPECT_FALSE(pieces[0]["isFocus"].get<bool>());
    EXPECT_NEAR(pieces[0]["storingY"].get<float>(), held["y"].get<float>(), 0.01) << "dropped where it was held";
    // Ends the touch that was left down through the drop.
    level.game.run("up 150 120");
}

TEST(LevelScene, ADraggedPieceStaysBetweenTheLimits) {
    struct Case {
        int level;
        float toX, toY;
    };
    // The level 2 targets lie outside the allowed area towards each of its four corners. Level 1
    // is there for its lift, which raises the piece further towards the top limit.
    const Case cases[] = {{2, -40, -40}, {2, 400, 470}, {2, 400, 10}, {2, -10, 470}, {1, 160, 50}, {7, 5, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " to " + std::to_string(c.toX) + "," + std::to_string(c.toY));
        LevelGame level(c.level);
        if (game::findLevel(c.level)->gate) passGate(level);
        const std::string to = std::to_string(c.toX) + " " + std::to_string(c.toY);
        // Half way first, then to the target, and look at the piece while it is held.
        level.game.run("down 160 60\nmove " + std::to_string((160 + c.toX) / 2) + " " +
                       std::to_string((60 + c.toY) / 2) + "\nmove " + to + "\nmove " + to);
        // Read before any release, since a piece that was let go is no longer the waiting one.
        json piece = level.waitingPiece();
        const game::ShapeInfo* shape = game::findShape(piece["image"].get<std::string>());
        const float x = piece["x"].get<float>(), y = piece["y"].get<float>();
        // The shape is whichever one the level offered, so the limits are checked on its edges,
        // using its own half sizes, and not on fixed centre positions.
        const float hw = shape->offeredSize.x * 0.5f, hh = shape->offeredSize.y * 0.5f;
        EXPECT_GE(x - hw, 0);
        EXPECT_LE(x + hw, 320);
        EXPECT_GE(y - hh, 40);
        EXPECT_LE(y + hh, game::findLevel(c.level)->bottomLineY());
        EXPECT_TRUE(piece["isFocus"].get<bool>());
    }
}

TEST(LevelScene, APieceGrabbedAtTheEdgeFollowsTheFinger) {
    struct Case {
        const char* name;
        float pieceX, touchX;  // the waiting piece stands at pieceX; the finger comes down at touchX
        float moveX;
    };
    // A "1" is 56 wide: the touch-down holds it 28 from the edge, but the drag after it
    // puts its centre under the finger again.
    const Case cases[] = {
        {"left edge", 20, 5, 160},
        {"right edge", 300, 315, 200},
        {"left edge, moved along it", 20, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGame level(2);
        ASSERT_TRUE(level.scene().reshapeWaitingPiece("1"));
        // Pieces are offered at x 160, so the view is moved by hand to get one standing at the
        // edge.
        level.scene().waitingPiece()->view->x = c.pieceX;
        level.game.run("down " + std::to_string(c.touchX) + " 60");
        json held = level.waitingPiece();
        EXPECT_FLOAT_EQ(held["x"].get<float>(), c.touchX < 160 ? 28 : 292) << "held on the screen";
        // x0 and y0 are the grab offset. The finger at 5 and the centre held at 28 differ by -23,
        // but x0 must stay 0: with -23 kept, a move to 160 would put the centre at 183.
        EXPECT_FLOAT_EQ(held["x0"].get<float>(), 0);
        EXPECT_FLOAT_EQ(held["y0"].get<float>(), 24.5f);
        level.game.run("move " + std::to_string(c.moveX) + " 150");
        json moved = level.waitingPiece();
        // Only the left limit comes into play, in the row that moves to 10 and stops at 28; 160
        // and 200 are within reach.
        EXPECT_FLOAT_EQ(moved["x"].get<float>(), std::max(c.moveX, 28.0f));
        EXPECT_FLOAT_EQ(moved["y"].get<float>(), 150 - 24.5f);
    }
}

TEST(LevelScene, LevelOneLiftsTheDraggedPieceAboveTheFinger) {
    for (int number : {1, 2}) {
        LevelGame level(number);
        if (number == 1) passGate(level);
        level.game.run("down 160 60\nmove 160 200");
        json piece = level.waitingPiece();
        const float hh = game::findShape(piece["image"].get<std::string>())->offeredSize.y * 0.5f;
        // Both levels keep the piece's bottom at the finger, and level 1 raises it 20 more. For a
        // piece 49 high that gives 175.5 in level 2 and 155.5 in level 1.
        EXPECT_FLOAT_EQ(piece["y"].get<float>(), 200 - hh - (number == 1 ? 20 : 0)) << number;
        // A cancelled touch drops the piece only in level 1.
        level.game.run("cancel 160 200");
        level.game.wait(50);
        // The dragged piece stays first in the list even when its drop has brought in a new one,
        // so index 0 is right for both levels.
        EXPECT_EQ(isDropped(level.level()["pieces"][0]), number == 1) << number;
    }
}

TEST(LevelScene, TheGateHoldsEverythingUntilItsButtonIsReleased) {
    for (int number : {1, 3, 12}) {
        SCOPED_TRACE("level " + std::to_string(number));
        LevelGame level(number);
        // The piece's dump gives the shape key without an extension, while drawn objects carry the
        // file name.
        const std::string image = level.waitingPiece()["image"].get<std::string>() + ".png";
        // Dragging the piece or pressing pause does nothing while the gate is up.
        level.game.drag(160, 60, 100, 200, 200);
        level.game.tap(300, 16);
        // Long enough for the clock to have stepped and an untouched piece to have dropped, had
        // play been running.
        level.game.wait(9000);
        json state = level.level();
        EXPECT_EQ(state["state"], "gate");
        EXPECT_EQ(state["clock"], "1:00");
        ASSERT_EQ(state["pieces"].size(), 1u);
        EXPECT_FLOAT_EQ(state["pieces"][0]["x"].get<float>(), 160);
        EXPECT_FLOAT_EQ(state["pieces"][0]["y"].get<float>(), 60);
        EXPECT_FALSE(isDropped(state["pieces"][0]));
        EXPECT_EQ(objectsShowing(level.game, image).size() >= 1, number == 3) << "only level 3 shows its first piece";
        // The resume button would be showing if the tap on pause had worked.
        EXPECT_TRUE(level.game.findObject("resume.png").is_null());

        passGate(level);
        level.game.wait(50);
        EXPECT_EQ(level.phase(), "playing");
        // The same kind of drag that did nothing before now moves the piece, so the gate was what
        // held it.
        level.game.run("down 160 60\nmove 100 200");
        EXPECT_FLOAT_EQ(level.waitingPiece()["x"].get<float>(), 100);
    }
}

}  // namespace
}  // namespace playtest
