// The spot feed comes from outside: only a well-formed entry with web addresses passes.
#include "game/promotion/spot_feed.h"

#include <gtest/gtest.h>

namespace {

TEST(SpotFeed, ReadsTheFirstAppOfTheList) {
    auto advert = game::readSpotFeed(
        R"j({"data":{"app":[{"url":"https://store.example.com/a","icon":"http://img.example.com/a.png","x":1},)j"
        R"j({"url":"https://store.example.com/b","icon":"https://img.example.com/b.png"}]}})j");
    ASSERT_TRUE(advert);
    EXPECT_EQ(advert->url, "https://store.example.com/a");
    EXPECT_EQ(advert->icon, "http://img.example.com/a.png");
}

TEST(SpotFeed, RefusesBrokenAndHostileReplies) {
    const char* const replies[] = {
        "",
        "<html>not json</html>",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":"https://a.example.com/i.png"})j",  // cut short
        R"j([{"data":{}}])j",
        R"j({"data":[]})j",
        R"j({"data":{"app":[]}})j",
        R"j({"data":{"app":{"1":{"url":"https://a.example.com","icon":"https://a.example.com/i.png"}}}})j",
        R"j({"data":{"app":["https://a.example.com"]}})j",
        R"j({"data":{"app":[{"icon":"https://a.example.com/i.png"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com"}]}})j",
        R"j({"data":{"app":[{"url":42,"icon":"https://a.example.com/i.png"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":["https://a.example.com/i.png"]}]}})j",
        R"j({"data":{"app":[{"url":"javascript:alert(1)","icon":"https://a.example.com/i.png"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":"file:///etc/passwd"}]}})j",
        R"j({"data":{"app":[{"url":"https://a.example.com","icon":"/local/path.png"}]}})j",
        R"j({"data":{"app":[{"url":"market://details?id=x","icon":"https://a.example.com/i.png"}]}})j",
    };
    for (const char* reply : replies) EXPECT_FALSE(game::readSpotFeed(reply)) << reply;
}

}  // namespace
