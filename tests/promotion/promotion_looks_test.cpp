// More apps and the share row look the same on the main menu and on level complete, but
// for E-mail's pressed size: 40 by 38 on the menu, 38 by 38 on level complete.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/level_count.h"
#include "overlays/results_fixture.h"

namespace {

using overlaytest::ResultsGame;

struct LookCase {
    const char* button;
    float width, height, pressedWidth, pressedHeight;
};

// The button's size in the state dump, at rest and held down.
void expectLooks(ResultsGame& run, const LookCase& c) {
    SCOPED_TRACE(c.button);
    const nlohmann::json atRest = run.button(c.button);
    ASSERT_FALSE(atRest.is_null()) << "not shown";
    EXPECT_EQ(atRest["width"], c.width);
    EXPECT_EQ(atRest["height"], c.height);
    std::ostringstream at;
    at << atRest["x"].get<float>() << ' ' << atRest["y"].get<float>();
    run.game.run("down " + at.str() + "\nwait 20\n");
    const nlohmann::json held = run.button(c.button);
    EXPECT_EQ(held["width"], c.pressedWidth);
    EXPECT_EQ(held["height"], c.pressedHeight);
    run.game.run("cancel " + at.str() + "\nwait 20\n");
}

TEST(PromotionLooks, TheMenuAndLevelCompleteShowTheSameButtonsButForEMailsPressedSize) {
    const LookCase menu[] = {
        {"moreAppsButton", 92, 40, 88, 38},
        {"mailButton", 42, 38, 40, 38},
        {"facebookButton", 42, 38, 40, 38},
        {"twitterButton", 42, 38, 40, 38},
    };
    const LookCase levelComplete[] = {
        {"mailButton", 42, 38, 38, 38},
        {"facebookButton", 42, 38, 40, 38},
        {"twitterButton", 42, 38, 40, 38},
    };
    {
        SCOPED_TRACE("main menu");
        ResultsGame run(1);
        run.game.engine().scenes().gotoScene("balance_menu", false);
        run.game.wait(shelltest::kFadeDoneMs);
        for (const auto& c : menu) expectLooks(run, c);
    }
    {
        SCOPED_TRACE("level complete");
        ResultsGame run(4);
        run.complete(7, 0, 25);
        for (const auto& c : levelComplete) expectLooks(run, c);
    }
    {
        SCOPED_TRACE("level complete after the last level");
        ResultsGame run(game::kLevelCount);
        run.complete(7, 0, 25);
        run.game.wait(4000);  // More apps is one of the exits, usable from the last star on
        expectLooks(run, menu[0]);
    }
}

}  // namespace
