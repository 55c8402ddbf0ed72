// The game-info table and every text the two screens share, word for word.
#include "game/promotion/promotion.h"
#include "promotion_fixture.h"
#include "engine/base/util.h"

namespace promotion_test {
namespace {

// Sets four links to recognisable values, so an expected text shows which link it was built from.
// The short link, for instance, must come back as entry 3 and at the end of entry 8, and the store
// page as both entry 2 and entry 12.
class GameInfoTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        ctx->links.storePageUrl = "https://store.example.com/apps/details?id=com.example.brimble";
        ctx->links.storeShortLink = "https://short.example.com/brimble";
        ctx->links.sharePictureUrl = "https://media.example.com/brimble.png";
        ctx->links.socialAppId = "123456789012345";
    }
};

TEST_F(GameInfoTest, TableHoldsTheThirteenEntries) {
    auto info = game::commonFunctions::getGameInfo(*ctx);
    // Stops the test on a wrong size, because the loop below indexes up to 12 without a bounds
    // check.
    ASSERT_EQ(info.size(), 13u);
    struct Entry {
        int number;
        std::string value;
    };
    // Entry 9 is left out of this list on purpose: it is long HTML, and the last check looks only
    // for a tag's opening bracket in it.
    const std::vector<Entry> expected{
        {1, "Brimble"},
        {2, "https://store.example.com/apps/details?id=com.example.brimble"},
        {3, "https://short.example.com/brimble"},
        {4, "Brimble is an extremely fun strategy tower stacking game with real physics elements. Get it now from "
            "Google Play Store!"},
        {5, "https://media.example.com/brimble.png"},
        {6, " "},
        {7, " "},
        {8, "Brimble%20is%20strategy%20tower%20%23stacks%20game%20with%20real%20fun%20of%20physics%20elements.%20Get%"
            "20it%20now%20from%20Google%20Play%20Store!%20https://short.example.com/brimble"},
        {10, "\u2605\u2605 Please Review Us \u2605\u2605"},
        {11, "Please take a moment to rate this game. Simply click the rate button below and you will be taken to the "
             "Google Play Store!"},
        {12, "https://store.example.com/apps/details?id=com.example.brimble"},
        {13, "123456789012345"},
    };
    // Entry numbers count from one and the vector from zero, so entry 13 is read at index 12.
    for (const auto& entry : expected) EXPECT_EQ(info[entry.number - 1], entry.value) << "entry " << entry.number;
    EXPECT_NE(info[8].find('<'), std::string::npos) << "entry 9 is an HTML text";
}

TEST_F(GameInfoTest, ShareTextsCarryTheFormattedTotalScore) {
    struct Case {
        long long total;
        std::string shown;
    };
    // The three totals cover zero, a number too short for a separator and one that needs it:
    // 123456 must appear as 123,456.
    for (const Case& c : std::vector<Case>{{0, "0"}, {950, "950"}, {123456, "123,456"}}) {
        // Checks the formatter by itself first, so a change in number format is not mistaken for a
        // change in the share texts.
        ASSERT_EQ(engine::formatNumber(c.total), c.shown);
        EXPECT_EQ(game::shareTexts::scoreMailBody(*ctx, c.total),
                  "I just scored " + c.shown +
                      " Points in Brimble game. Get it now from Google Play Store! https://short.example.com/brimble");
        EXPECT_EQ(game::shareTexts::scorePostMessage(*ctx, c.total),
                  "I just scored " + c.shown +
                      " Points in Brimble game. Get it now from Google Play Store - https://short.example.com/brimble");
        // This text is already percent-encoded, yet the score's comma and the link go in as they
        // are.
        EXPECT_EQ(game::shareTexts::scoreMicroblogText(*ctx, c.total),
                  "I%20just%20scored%20" + c.shown +
                      "%20Points%20in%20Brimble%20%23stacks%20game.%20Get%20it%20now%20from%20Google%20Play%20Store%20-"
                      "%20https://short.example.com/brimble");
    }
}

TEST_F(GameInfoTest, MenuMailHasTheFixedSubjectAndBody) {
    // The subject is compared as a C string, by its characters and not by its pointer.
    EXPECT_STREQ(game::shareTexts::kMailSubject, "Brimble - Thought You Would Like It!");
    EXPECT_EQ(game::shareTexts::menuMailBody(*ctx),
              "Brimble is an extremely fun strategy tower stacking game with real physics elements. Do you have the "
              "expertise to build-up a tower? Play this fun game and find out!  Get it now from Google Play Store! "
              "https://short.example.com/brimble");
}

}  // namespace
}  // namespace promotion_test
