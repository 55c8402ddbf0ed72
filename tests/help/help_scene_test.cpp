// "balance_help": its pages, the three looping demonstrations, turning the pages, and the
// way back, which leaves nothing running.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "help/scene_probe.h"
#include "engine/base/timers.h"
#include "engine/core/scene.h"
#include "engine/scene/transitions.h"

namespace {

using probe::json;

// How long a page slide lasts; the tests look at the buttons half way, at 500 ms, and at its end.
constexpr double kSlideMs = 1000;

harness::HeadlessGame::Options helpOptions(const std::string& scene) {
    harness::HeadlessGame::Options options;
    options.scene = scene;
    return options;
}

// Each test gets its own game, booted straight into help. Times given to the probes are absolute
// on the virtual clock, so the steps of a test must be listed in rising order, each slide finished
// before the next release.
class HelpScene : public ::testing::Test {
protected:
    harness::HeadlessGame game{helpOptions("balance_help")};

    // Finds when help was built from the trace, as the demonstrations of page 1 are timed from
    // there. The first matching event counts; without one the test fails and 0 is returned so that
    // it can go on.
    double builtAt() {
        for (const auto& event : game.trace("scene")) {
            if (event["name"] == "balance_help") return event["timeMs"].get<double>();
        }
        ADD_FAILURE() << "help was never opened";
        return 0;
    }
    engine::Scene& help() { return *game.engine().scenes().current(); }

    // Releases Next or Previous at `ms` and waits for the slide to end.
    void turn(double ms, const std::string& button) {
        probe::releaseButtonAt(game, ms, button);
        // One step past the end of the slide, so turn(1000, ...) returns a little after 2000 with
        // the buttons active again.
        probe::runTo(game, ms + kSlideMs + probe::kStepMs);
    }
};

TEST_F(HelpScene, EachPageShowsItsTextsAtHalfScaleInTheGameFont) {
    // The x values are the centres of three pages, each 320 wide, laid side by side: 160, 480 and
    // 800.
    probe::expectTextLines(game, help(),
                           {
                               {"Drag the shape on floor and make the stack ", 160, 330},
                               {" with balance. Stack up to top red line. Shape ", 160, 345},
                               {" can't move below the bottom red line.", 160, 360},
                               {"Shape will drop automatically after 5 sec", 480, 340},
                               {"Two consecutive blue squares will be ", 800, 335},
                               {" removed automatically.", 800, 350},
                           });
    // The banner strip stands outside the strip of pages, at the bottom of the screen.
    probe::runTo(game, 500);  // past the fade
    probe::expectBannerOnTop(game);
}

TEST_F(HelpScene, DragAndStackDemoLoopsFromFiftyMillisecondsAfterTheBuild) {
    // Times count from the base given to expectKeyFrames, and {} means that the object is not
    // shown. Frames taken half way through a move expect the middle point: from (160, 120) to
    // (140, 220) that is (150, 170). One cycle lasts 9050 ms, so the frame at 9050 + 550 repeats
    // the one at 550, and the last frame checks the sixth cycle against the first.
    const std::vector<probe::KeyFrame> frames{
        {550, "firstPiece", {{160, 120}}},
        {550, "hand", {{180, 170}}},
        {550, "secondPiece", {}},
        {2250, "firstPiece", {{150, 170}}},  // half way down with the hand
        {2250, "hand", {{170, 220}}},
        {3050, "firstPiece", {{140, 220}}},
        {3050, "secondPiece", {{160, 120}}},
        {4500, "firstPiece", {{140, 246.5f}}},  // falling to the floor
        {5050, "firstPiece", {{140, 273}}},
        {5050, "hand", {{180, 165}}},  // back up on the second piece
        {6800, "secondPiece", {{150, 172}}},
        {7550, "secondPiece", {{140, 224}}},
        {7550, "hand", {{160, 268}}},
        {8600, "hand", {}},
        {8800, "secondPiece", {{140, 233.5f}}},  // dropping onto the first
        {9050, "secondPiece", {{140, 243}}},
        {9050 + 550, "firstPiece", {{160, 120}}},  // the next cycle starts over
        {9050 + 550, "secondPiece", {}},
        {9050 + 550, "hand", {{180, 170}}},
        {9050 * 5 + 2250, "firstPiece", {{150, 170}}},  // and does not drift
    };
    probe::expectKeyFrames(game, builtAt() + 50, frames);
}

TEST_F(HelpScene, AutoDropDemoCountsDownThenDropsFromTheReleaseOfNext) {
    // The frames below count from this release, not from the build: the digit 5 expected at 1500
    // is looked for at 2500 on the clock. Digits change once a second, and the 5 comes back at
    // 9500, so a cycle lasts 8000 ms. At 7250 the piece is half way down, 195.5 being midway
    // between 120 and 271.
    const double releasedAt = 1000;
    probe::releaseButtonAt(game, releasedAt, "helpNext1");
    const std::vector<probe::KeyFrame> frames{
        {1200, "piece", {{160, 120}}},
        {1200, "countDigit", {}},
        {1500, "countDigit", {{160, 240}}, "count5.png"},
        {2500, "countDigit", {{160, 240}}, "count4.png"},
        {3500, "countDigit", {{160, 240}}, "count3.png"},
        {4500, "countDigit", {{160, 240}}, "count2.png"},
        {5500, "countDigit", {{160, 240}}, "count1.png"},
        {6500, "countDigit", {}},
        {7250, "piece", {{160, 195.5f}}},
        {8000, "piece", {{160, 271}}},
        {8500, "piece", {{160, 120}}},
        {9500, "countDigit", {{160, 240}}, "count5.png"},
    };
    probe::expectKeyFrames(game, releasedAt, frames);
}

TEST_F(HelpScene, BlueRemovalDemoRemovesWithTheSoundFromItsSecondCycleOn) {
    turn(1000, "helpNext1");
    const double releasedAt = 2500;
    probe::releaseButtonAt(game, releasedAt, "helpNext2");
    // The demonstration starts 50 ms after the release of Next, here at 2550, and repeats every
    // 9550 ms.
    const double cycle = releasedAt + 50;
    const std::vector<probe::KeyFrame> frames{
        {1000, "firstSquare", {{160, 120}}},
        {1000, "secondSquare", {}},
        {1000, "hand", {{180, 170}}},
        {2750, "firstSquare", {{150, 167.5f}}},
        {2750, "hand", {{170, 220}}},
        {3550, "firstSquare", {{140, 215}}},
        {3550, "secondSquare", {{160, 120}}},
        {5000, "firstSquare", {{140, 242.5f}}},
        {5550, "firstSquare", {{140, 270}}},
        {5550, "hand", {{180, 165}}},
        {8050, "secondSquare", {{140, 215}}},
        {8050, "hand", {{160, 260}}},
        {9100, "hand", {}},
        {9550, "secondSquare", {{140, 225}}},
        {9550 + 500, "firstSquare", {}},
        {9550 + 500, "secondSquare", {}},
        {9550 + 1000, "firstSquare", {{160, 120}}},
    };
    probe::expectKeyFrames(game, cycle, frames);
    // Stops 100 ms after the removal that opens the third cycle.
    probe::runTo(game, cycle + 9550 * 2 + 600);
    // The whole list is compared, so a sound in the silent first cycle would fail too. The two
    // expected times are 12600 and 22150.
    EXPECT_EQ(probe::soundTimes(game, "shape_removed.mp3"),
              (std::vector<double>{cycle + 9550 + 500, cycle + 9550 * 2 + 500}));
}

TEST_F(HelpScene, BlueRemovalDemoStartedAgainRemovesWithTheSoundAtOnce) {
    // Only the very first cycle since the help was built is silent: coming back to page 3
    // starts the demonstration afresh, and that cycle begins with the removal.
    turn(1000, "helpNext1");
    // Page 3 is left again at 5000, well inside its first cycle, which began at 2550 and lasts
    // 9550 ms; no sound has played by then.
    turn(2500, "helpNext2");
    turn(5000, "helpPrev3");
    const double restartedAt = 7000;
    probe::releaseButtonAt(game, restartedAt, "helpNext2");
    // The removal comes 500 ms into the cycle, at 7550; looking 10 ms later finds both squares
    // gone.
    probe::runTo(game, restartedAt + 50 + 500 + 10);
    probe::expectHidden(game, "firstSquare", probe::Where::onScreen);
    probe::expectHidden(game, "secondSquare", probe::Where::onScreen);
    EXPECT_EQ(probe::soundTimes(game, "shape_removed.mp3"), (std::vector<double>{restartedAt + 50 + 500}));
}

TEST_F(HelpScene, TurningPagesSlidesTheStripWithBackKeptAtTheTopLeft) {
    struct Turn {
        std::string button;
        int page;  // shown after the slide
    };
    // Goes through all three pages and back, using each turning button once.
    const std::vector<Turn> turns{{"helpNext1", 2}, {"helpNext2", 3}, {"helpPrev3", 2}, {"helpPrev2", 1}};
    const std::vector<std::string> buttons{"helpBack", "helpNext1", "helpPrev2", "helpNext2", "helpPrev3"};
    double at = 1000;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.button);
        probe::releaseButtonAt(game, at, turn.button);
        // Half way through the slide, every button shown must be inactive, Back included; at its
        // end each must be active again.
        probe::runTo(game, at + kSlideMs / 2);
        for (const auto& object : probe::shownObjects(game)) {
            if (object.contains("button")) {
                EXPECT_FALSE(object["isActive"].get<bool>()) << object["button"];
            }
        }
        probe::runTo(game, at + kSlideMs);
        for (const auto& object : probe::shownObjects(game)) {
            if (object.contains("button")) {
                EXPECT_TRUE(object["isActive"].get<bool>()) << object["button"];
            }
        }
        probe::expectAt(game, "helpBack", 45, 40);
        // The page's own Next sits at the middle of the screen on page 1 and at its right on page 2.
        const float pageLeft = -320.0f * static_cast<float>(turn.page - 1);
        probe::expectAt(game, "helpNext1", pageLeft + 160, 407);
        probe::expectAt(game, "helpNext2", pageLeft + 530, 407);
        // Leaves a second of rest between the end of one slide and the next release.
        at += 2000;
    }
}

TEST_F(HelpScene, ReleasesDuringTheSlideOnlyClick) {
    struct Slide {
        std::string turnedBy;
        double releasedAt;
        // Each button is tapped where it stands on the screen that long into the slide.
        std::vector<std::pair<std::string, double>> taps;
        float prev2X;  // where page 2's Previous stands once the slide is over
    };
    const std::vector<Slide> slides{
        {"helpNext1", 1000, {{"helpNext1", 100}, {"helpBack", 300}, {"helpPrev2", 600}, {"helpNext2", 900}}, 110},
        {"helpNext2", 4000, {{"helpNext2", 100}, {"helpBack", 400}, {"helpPrev3", 700}}, 110 - 320},
    };
    for (const Slide& slide : slides) {
        SCOPED_TRACE(slide.turnedBy);
        probe::releaseButtonAt(game, slide.releasedAt, slide.turnedBy);
        // Counted after the turning button's own click, which sounds on touch down and so before
        // the release; only the taps below add to it.
        const std::size_t clicksBefore = probe::soundTimes(game, "button_click.mp3").size();
        for (const auto& [button, afterMs] : slide.taps) {
            SCOPED_TRACE(button);
            probe::runTo(game, slide.releasedAt + afterMs);
            // A tap at a button that is off the screen would prove nothing, so the test stops here
            // if it is not to be seen.
            ASSERT_FALSE(probe::shown(game, button, probe::Where::onScreen).is_null());
            probe::tapButton(game, button);
        }
        // Each tap still clicks although the buttons are disabled: four more in the first slide,
        // three in the second.
        EXPECT_EQ(probe::soundTimes(game, "button_click.mp3").size(), clicksBefore + slide.taps.size());
        // Half a second after the slide, a page turn or a Back set off by one of the taps would
        // show in the checks that follow. The Previous of page 2 stands at 110 while that page is
        // shown and at -210 on page 3.
        probe::runTo(game, slide.releasedAt + kSlideMs + 500);
        EXPECT_EQ(game.engine().scenes().currentName(), "balance_help");
        EXPECT_EQ(game.engine().scenes().popupName(), "");
        probe::expectAt(game, "helpPrev2", slide.prev2X, 407);  // the page the slide went to
        probe::expectAt(game, "helpBack", 45, 40);
    }
}

TEST_F(HelpScene, ButtonsClickOnTouchDownEvenWhenDisabled) {
    probe::releaseButtonAt(game, 1000, "helpNext1");
    // This is 400 ms into the slide, so Back is disabled, which the second assertion confirms.
    probe::runTo(game, 1400);
    json back = probe::shown(game, "helpBack");
    ASSERT_FALSE(back.is_null());
    ASSERT_FALSE(back["isActive"].get<bool>());
    game.run("down " + back["x"].dump() + " " + back["y"].dump());
    // Running the touch down has moved the clock on by one step, so the click is expected one step
    // before now. The check comes before the finger is lifted, which shows that the release is not
    // what sounds.
    EXPECT_EQ(probe::soundTimes(game, "button_click.mp3").back(), probe::now(game) - probe::kStepMs);
    game.run("up " + back["x"].dump() + " " + back["y"].dump());
}

TEST_F(HelpScene, RevisitingPageTwoRestartsItsCountDown) {
    turn(1000, "helpNext1");
    turn(4000, "helpNext2");   // page 2's count-down is half way through its cycle here
    turn(6000, "helpPrev3");
    turn(8000, "helpPrev2");
    // Page 2 has been opened twice by now, at 1000 and at 6000, and left both times. A count still
    // running from the visit at 6000 would be 5000 ms into its cycle at the first frame checked,
    // between its digits 2 and 1, where no digit may show.
    const double restartedAt = 10000;
    probe::releaseButtonAt(game, restartedAt, "helpNext1");
    probe::expectKeyFrames(game, restartedAt,
                    {{1000, "countDigit", {}},  // no digit of the count that was cut short
                     {1100, "piece", {{160, 120}}},
                     {1500, "countDigit", {{160, 240}}, "count5.png"},
                     {2500, "countDigit", {{160, 240}}, "count4.png"},
                     {6500, "countDigit", {}}});
}

TEST_F(HelpScene, BackAsASceneStopsEverythingAndReturnsToTheMenu) {
    // Leaving is tried from page 1 and from page 3, whose demonstrations differ, each time in a
    // new game so that the counts start fresh.
    for (int page : {1, 3}) {
        SCOPED_TRACE("from page " + std::to_string(page));
        harness::HeadlessGame fresh{helpOptions("balance_help")};
        fresh.ctx().session.popUpFlag = 0;
        if (page == 3) {
            probe::releaseButtonAt(fresh, 1000, "helpNext1");
            probe::releaseButtonAt(fresh, 2500, "helpNext2");
        }
        probe::runTo(fresh, 6000);
        engine::Scene* help = fresh.engine().scenes().current();
        // Makes sure there is something to stop; otherwise the zero counts after Back would pass
        // without meaning.
        ASSERT_GT(help->scope().pendingTimers(), 0u);
        auto& engine = fresh.engine();
        // What runs outside the help scene is the engine's total less the scene's own share. After
        // Back the total must be this number plus what the menu has started, so timers and
        // transitions of others must be neither lost nor added.
        const std::size_t othersTimers = engine.timers().pendingCount() - help->scope().pendingTimers();
        const std::size_t othersMoves = engine.transitions().runningCount() - help->scope().runningTransitions();
        probe::tapButton(fresh, "helpBack");
        // The scene is still fading out: nothing of it may be left to fire, and whatever
        // runs now is the menu's own.
        EXPECT_EQ(help->scope().pendingTimers(), 0u);
        EXPECT_EQ(help->scope().runningTransitions(), 0u);
        // The menu is the current scene as soon as Back is released, while help is still fading
        // out and its scope can still be read.
        engine::Scene* menu = engine.scenes().current();
        EXPECT_EQ(engine.timers().pendingCount(), othersTimers + menu->scope().pendingTimers());
        EXPECT_EQ(engine.transitions().runningCount(), othersMoves + menu->scope().runningTransitions());
        probe::runTo(fresh, probe::now(fresh) + 1000);
        EXPECT_EQ(fresh.engine().scenes().currentName(), "balance_menu");
    }
}

TEST(HelpPopup, BackClosesThePopupAndLeavesTheSceneUnderneathAsItWas) {
    harness::HeadlessGame game{helpOptions("balance_levelSelection")};
    probe::runTo(game, 1000);
    // The scene underneath stays open this time, so its counts before the popup can be compared
    // directly with those after it.
    const std::size_t timersBefore = game.engine().timers().pendingCount();
    const std::size_t transitionsBefore = game.engine().transitions().runningCount();
    // The flag is set by hand, since the test opens the popup itself instead of going through the
    // pause overlay.
    game.ctx().session.popUpFlag = 1;
    ASSERT_TRUE(game.engine().scenes().showPopup("balance_help"));
    // Turning to page 2 sets its count-down going, so Back has a running demonstration to stop as
    // well.
    probe::releaseButtonAt(game, 2000, "helpNext1");
    probe::runTo(game, 5000);
    probe::tapButton(game, "helpBack");
    EXPECT_EQ(game.engine().scenes().popupName(), "");
    EXPECT_EQ(game.engine().scenes().currentName(), "balance_levelSelection");
    EXPECT_EQ(game.engine().timers().pendingCount(), timersBefore);
    EXPECT_EQ(game.engine().transitions().runningCount(), transitionsBefore);
    // The 25 seconds after Back cover more than two cycles of the longest demonstration (9550 ms),
    // time enough for a removal sound left behind to be heard.
    probe::runTo(game, 30000);
    EXPECT_TRUE(probe::soundTimes(game, "shape_removed.mp3").empty());
}

}  // namespace
