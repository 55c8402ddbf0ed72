// The rating prompt: modal until answered; Yes with a connection stores the choice and
// opens the store, Yes without one keeps the prompt open; No stores nothing.
#include "game/promotion/promotion.h"
#include "promotion_fixture.h"
#include "engine/core/scene.h"
#include "engine/ui/alerts.h"
#include "engine/ui/focus_navigator.h"

namespace promotion_test {
namespace {

// Touch points on the two answers, which share one row; "No" lies left of the middle at 160 and
// "Yes" right of it.
constexpr float kNoX = 110, kYesX = 210, kButtonY = 372;

// Searches depth first and returns the first shown object with the name, or null. A hidden match
// is passed over, though its children are still searched. The pointer is not owning, so it must
// not be kept past a frame that may remove the object.
engine::DisplayObject* findShown(engine::Group& group, const std::string& name) {
    for (const auto& child : group.children()) {
        if (child->name == name && child->isShown()) return child.get();
        if (auto inner = std::dynamic_pointer_cast<engine::Group>(child)) {
            if (auto* found = findShown(*inner, name)) return found;
        }
    }
    return nullptr;
}

class RatingPromptTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        ctx->links.storePackageName = "com.example.brimble";
        ctx->links.storeRatingPageTemplate = "https://store.example.com/apps/details?id={package}";
        // The two other members are there so that a test can see whether storing the answer keeps
        // them.
        writeGameData({{"gamePlayed", 4}, {"musicMute", 1}, {"showAdCount", 3}});
        // Centred at 160, 240 and 320 by 480 in size, this covers the screen area the taps use. It
        // counts the touches that get past the prompt.
        beneath = engine->newRect(engine->scenes().view(), 160, 240, 320, 480, {1, 1, 1, 1});
        beneath->onTouch = [this](const engine::TouchEvent&) {
            ++touchesBeneath;
            return true;
        };
    }
    // Searches the stage anew on every call, so it stays correct after the prompt has been
    // removed.
    bool promptOpen() { return findShown(engine->stage(), "ratingPrompt") != nullptr; }

    engine::RectPtr beneath;
    int touchesBeneath = 0;
};

TEST_F(RatingPromptTest, PlayerWhoHasRatedIsNotPrompted) {
    // Replaces the record from SetUp with one in which the player has already rated.
    writeGameData({{"rateUs", 1}});
    game::anim::rateUs(*ctx);
    steps();
    EXPECT_FALSE(promptOpen());
}

TEST_F(RatingPromptTest, PromptTakesEveryTouchUntilAnswered) {
    game::anim::rateUs(*ctx);
    steps();
    ASSERT_TRUE(promptOpen());
    // These points lie near the top, near the bottom and in the middle, away from the answers' row
    // at 372, so they neither close the prompt nor reach the rectangle beneath.
    for (auto [x, y] : {std::pair{160.f, 40.f}, {20.f, 460.f}, {160.f, 200.f}}) tap(x, y);
    EXPECT_EQ(touchesBeneath, 0);
    EXPECT_TRUE(promptOpen());
}

TEST_F(RatingPromptTest, NoClosesThePromptAndStoresNothing) {
    // The whole record is compared afterwards, so any added or changed member would show, not just
    // rateUs.
    auto before = readGameData();
    game::anim::rateUs(*ctx);
    steps();
    tap(kNoX, kButtonY);
    steps(2);
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(readGameData(), before);
    EXPECT_TRUE(traced("store").empty());
    tap(160, 240);
    // One tap sends a press and a release, and both may be counted, so the check asks for more
    // than zero and not for an exact number.
    EXPECT_GT(touchesBeneath, 0) << "the screen beneath works again";
}

TEST_F(RatingPromptTest, YesWithAConnectionStoresTheChoiceAndOpensTheStore) {
    ctx->session.internet = 1;
    game::anim::rateUs(*ctx);
    steps();
    tap(kYesX, kButtonY);
    steps(2);
    EXPECT_FALSE(promptOpen());
    steps(2);  // the store opens 10 ms after the answer
    auto record = readGameData();
    EXPECT_EQ(record["rateUs"], 1);
    // These two come from the record written in SetUp: the choice must be added to the file, not
    // written in place of it.
    EXPECT_EQ(record["musicMute"], 1);
    EXPECT_EQ(record["showAdCount"], 3);
    auto store = traced("store");
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["package"], "com.example.brimble");
    EXPECT_EQ(store[0]["stores"], nlohmann::json::array({"google"}));

    // Calls the prompt again with the record just stored, which now holds rateUs as 1 and
    // therefore keeps it closed.
    game::anim::rateUs(*ctx);
    steps();
    EXPECT_FALSE(promptOpen()) << "never prompted again";
}

TEST_F(RatingPromptTest, YesWithoutAConnectionKeepsThePromptOpen) {
    // Rating needs a connection known to be there, so an unsettled state is refused in the same
    // way as a missing one.
    for (std::optional<int> internet : {std::optional<int>(0), std::optional<int>()}) {
        ctx->session.internet = internet;
        game::anim::rateUs(*ctx);
        steps();
        tap(kYesX, kButtonY);
        steps(2);
        auto open = alerts();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].title, "Connection Error!!");
        // Dismisses the error with its single button; the prompt must still be there, with nothing
        // stored and no store opened.
        ASSERT_TRUE(ui->alerts().press(1));
        EXPECT_TRUE(promptOpen());
        EXPECT_FALSE(readGameData().contains("rateUs"));
        EXPECT_TRUE(traced("store").empty());

        tap(kNoX, kButtonY);  // both buttons still work
        steps(2);
        // The prompt has to be gone before the next pass, which opens one of its own.
        EXPECT_FALSE(promptOpen());
    }
}

TEST_F(RatingPromptTest, AnswerButtonsPlayTheTapSoundOnPress) {
    // The fixture's asset directory holds only generated images, so the real sound is copied in
    // before it is loaded.
    std::filesystem::copy_file(std::filesystem::path(BRIMBLE_ASSET_DIR) / "button_click.mp3",
                               assetDir / "button_click.mp3");
    ctx->session.sounds.bgTapSound = engine->audio().loadSound("button_click.mp3");
    auto tapSounds = [this] {
        int count = 0;
        // The comparison adds one for each trace event of this file and zero for other sounds.
        for (const auto& sound : traced("sound")) count += sound["file"] == "button_click.mp3";
        return count;
    };
    // Without a connection "Yes" leaves the prompt open, so "No" is still there for the muted tap
    // at the end.
    ctx->session.internet = 0;
    game::anim::rateUs(*ctx);
    steps();
    // Press and release are posted separately, and not through tap(), so the count can be read
    // between them.
    engine->postTouch(engine::TouchPhase::began, kYesX, kButtonY);
    steps();
    EXPECT_EQ(tapSounds(), 1) << "on touch-down";
    engine->postTouch(engine::TouchPhase::ended, kYesX, kButtonY);
    steps();
    EXPECT_EQ(tapSounds(), 1) << "not again on release";
    ui->alerts().press(1);

    ctx->session.soundMute = 1;
    tap(kNoX, kButtonY);
    // The count stays at the 1 from the first press, although this tap did land on a button.
    EXPECT_EQ(tapSounds(), 1) << "silent while sound effects are off";
}

}  // namespace
}  // namespace promotion_test

namespace promotion_test {
namespace {

// The keys' focus stays on the prompt's two answers while it is open, and Enter on "No"
// answers as a tap on it does.
TEST_F(RatingPromptTest, PromptHoldsTheKeysFocusOnItsAnswers) {
    // The real focus image is copied in, as the fixture does not generate one.
    std::filesystem::copy_file(std::filesystem::path(BRIMBLE_ASSET_DIR) / "focus-corner.png",
                               engine->options().assetDir / "focus-corner.png");
    game::anim::rateUs(*ctx);
    steps();
    ASSERT_TRUE(promptOpen());
    engine::FocusNavigator& focus = ui->focus();
    const auto targets = focus.targets();
    ASSERT_EQ(targets.size(), 2u);
    // Five moves over two targets go round more than twice, so a focus that left the prompt at
    // either end would be noticed.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(focus.move(engine::FocusMove::next));
        EXPECT_TRUE(focus.focused() == targets[0] || focus.focused() == targets[1]);
    }
    while (focus.focused()->contentBox().x > 160) focus.move(engine::FocusMove::next);  // "No", on the left
    // The loop above has stopped on the target at or left of 160, which is "No" at 110 and not
    // "Yes" at 210. Pressing it must close the prompt without a touch reaching the rectangle
    // beneath.
    ASSERT_TRUE(focus.pressFocused());
    steps();
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(touchesBeneath, 0);
}

}  // namespace
}  // namespace promotion_test
