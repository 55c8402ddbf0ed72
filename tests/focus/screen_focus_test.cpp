// The keys' focus on every screen of the game: what it reaches, in reading order, and
// Enter on each thing does exactly what a tap on it does (the same scene, popup, alerts
// and trace of outward effects); the pointer hides the ring; and the main menu's order.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "flows/stacker.h"
#include "harness/headless_game.h"
#include "engine/core/scene.h"
#include "engine/ui/focus_navigator.h"

namespace {

constexpr double kSettleMs = 1200;  // a fade and a slide are over

struct Screen {
    const char* name;
    const char* scene;
    const char* setUp;  // script run after the scene has settled
    bool winFirst = false;  // the careful stacker wins the level first: its results screen
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

const Screen kScreens[] = {
    {"menu", "balance_menu", ""},
    {"level selection", "balance_levelSelection", ""},
    {"help", "balance_help", ""},
    {"level 1 hint", "level1Hint", ""},
    {"a level's gate", "balance_level1", ""},
    {"a paused level", "balance_level1", "key Tab\nkey Return\nwait 800\nkey P\nwait 1200"},
    {"level complete", "balance_level1", "wait 3000", true},
};

std::unique_ptr<harness::HeadlessGame> openScreen(const Screen& s) {
    auto game = std::make_unique<harness::HeadlessGame>(harness::HeadlessGame::Options{.seed = 3, .scene = s.scene});
    game->wait(kSettleMs);
    if (s.winFirst) {
        stacker::Stacker bot(*game);
        EXPECT_EQ(bot.playLevel(), "won") << bot.log();
    }
    if (*s.setUp) game->run(s.setUp);
    return game;
}

engine::Vec2 centreOf(engine::DisplayObject* o) {
    const auto b = o->contentBox();
    return {b.x, b.y};
}

// Every outward effect in order, without its time (the keys take a step each).
std::vector<std::string> effects(harness::HeadlessGame& game) {
    std::vector<std::string> lines;
    for (nlohmann::json event : game.trace()) {
        event.erase("timeMs");
        // Each game has its own loopback servers.
        static const std::regex port("127\\.0\\.0\\.1:[0-9]+");
        lines.push_back(std::regex_replace(event.dump(), port, "127.0.0.1:PORT"));
    }
    return lines;
}

struct Outcome {
    nlohmann::json scene, popup, alerts;
    std::vector<std::string> effects;
};

Outcome outcomeOf(harness::HeadlessGame& game) {
    game.wait(kSettleMs);
    const nlohmann::json state = game.state();
    return {state["scene"], state["popup"], state["alerts"], effects(game)};
}

class EveryScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(EveryScreen, TheFocusReachesEachThingInReadingOrderAndEnterDoesWhatATapDoes) {
    const Screen s = GetParam();
    std::vector<engine::Vec2> places;
    {
        auto probe = openScreen(s);
        if (s.winFirst) {
            EXPECT_FALSE(probe->findObject("levelCompBack.png").is_null());
        }
        for (engine::DisplayObject* o : probe->ui().focus().targets()) places.push_back(centreOf(o));
    }
    ASSERT_FALSE(places.empty());
    for (std::size_t k = 0; k < places.size(); ++k) {
        SCOPED_TRACE("thing " + std::to_string(k) + " at " + std::to_string(places[k].x) + ", " +
                     std::to_string(places[k].y));
        auto byKeys = openScreen(s);
        for (std::size_t tab = 0; tab <= k; ++tab) byKeys->run("key Tab");
        engine::DisplayObject* focused = byKeys->ui().focus().focused();
        ASSERT_NE(focused, nullptr);
        EXPECT_NEAR(centreOf(focused).x, places[k].x, 0.5);
        EXPECT_NEAR(centreOf(focused).y, places[k].y, 0.5);
        const std::size_t before = byKeys->trace().size();
        byKeys->run("key Return");
        const Outcome keyed = outcomeOf(*byKeys);

        auto byTouch = openScreen(s);
        ASSERT_EQ(byTouch->trace().size(), before);  // the Tabs themselves have no effect
        byTouch->tap(places[k].x, places[k].y);
        const Outcome tapped = outcomeOf(*byTouch);
        EXPECT_EQ(keyed.scene, tapped.scene);
        EXPECT_EQ(keyed.popup, tapped.popup);
        EXPECT_EQ(keyed.alerts, tapped.alerts);
        EXPECT_EQ(keyed.effects, tapped.effects);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, ::testing::ValuesIn(kScreens), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

std::string labelOf(engine::DisplayObject* o) {
    if (!o->name.empty()) return o->name;
    if (auto* group = dynamic_cast<engine::Group*>(o)) {
        for (const auto& child : group->children()) {
            if (auto* image = dynamic_cast<engine::Image*>(child.get()); image && image->isVisible) return image->file;
        }
    }
    if (auto* image = dynamic_cast<engine::Image*>(o)) return image->file;
    return "?";
}

TEST(MenuFocus, TheMenuIsReadRowByRowAndShiftTabGoesBack) {
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 3}};
    game.wait(kSettleMs);
    std::vector<std::string> order;
    for (engine::DisplayObject* o : game.ui().focus().targets()) order.push_back(labelOf(o));
    // More levels and Endless, in the strip under the title, come right after Help.
    const std::vector<std::string> expected = {"playButton",     "helpButton",     "moreLevelsButton",
                                               "endlessButton",  "menuMusic.png",  "moreAppsButton",
                                               "menuSound.png",  "rateUsButton",   "facebookButton",
                                               "twitterButton",  "mailButton"};
    // Then the banner of another game, at the bottom, when one shows.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + expected.size()), expected);
    if (order.size() > expected.size()) {
        EXPECT_EQ(order.back().rfind("bottomBanner", 0), 0u) << order.back();
    }
    game.run("key Shift+Tab");  // the first key from nowhere backwards lands on the last
    EXPECT_EQ(labelOf(game.ui().focus().focused()), order.back());
    game.run("key Tab\nkey Tab\nkey Down");  // round to the first, the second, and the row after it
    EXPECT_EQ(labelOf(game.ui().focus().focused()), "endlessButton");
    game.run("key Down");
    EXPECT_EQ(labelOf(game.ui().focus().focused()), "moreAppsButton");
    game.run("key Up\nkey Up\nkey Up");
    EXPECT_EQ(labelOf(game.ui().focus().focused()), "playButton");
}

TEST(MenuFocus, ThePointerHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 3}};
    game.wait(kSettleMs);
    game.run("key Tab\nkey Tab\nkey Tab");
    ASSERT_TRUE(game.ui().focus().ringShown());
    EXPECT_FALSE(game.findObject("focus-corner.png").is_null());
    game.tap(5, 5);  // on nothing
    EXPECT_FALSE(game.ui().focus().ringShown());
    EXPECT_TRUE(game.findObject("focus-corner.png").is_null());
    game.run("key Return");  // no ring: Enter presses nothing
    EXPECT_EQ(game.state()["scene"], "balance_menu");
    game.run("key Tab");
    EXPECT_TRUE(game.ui().focus().ringShown());
    EXPECT_EQ(labelOf(game.ui().focus().focused()), "helpButton");
}

TEST(MenuFocus, AKeyDuringTheFadeMovesNothingAndPressesNothing) {
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 3}};
    game.wait(kSettleMs);
    game.run("key Tab\nkey Tab\nkey Return\nwait 50");  // Play: the fade to the level selection begins
    ASSERT_TRUE(game.engine().scenes().isFading());
    game.run("key Tab");
    EXPECT_EQ(game.ui().focus().focused(), nullptr);
    game.run("key Return\nwait 1200");
    EXPECT_EQ(game.state()["scene"], "balance_levelSelection");
}

}  // namespace
