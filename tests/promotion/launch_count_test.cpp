// The launch count: connected launches 1 and 3 show the launch interstitial, 4 and 10 the
// promotion alert; a launch without a connection is not counted.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/promotion/advert_client.h"
#include "game/promotion/promotion.h"
#include "promotion_fixture.h"
#include "engine/base/trace.h"
#include "engine/ui/alerts.h"

namespace promotion_test {
namespace {

class LaunchCountTest : public PromotionTest {
protected:
    // One run's first menu build, `showAdCount` as the file holds it before.
    void launch(std::optional<int> internet) {
        // The checks below look for exactly one advert or one alert, so whatever the previous
        // launch left must go first. alerts() returns a copy of the list, which lets the loop
        // cancel entries while walking it.
        engine->trace().clear();
        for (const auto& alert : alerts()) ui->alerts().cancel(alert.id);
        // countLaunch counts only while loadGame is 1 and leaves it at 2. Setting it back to 1
        // makes the same context behave like a newly started run.
        ctx->session.loadGame = 1;
        ctx->session.internet = internet;
        game::countLaunch(*ctx);
    }
    // Requires the alert to be the only one open, so a second alert beside the right one also
    // fails the check.
    bool promotionAlertShown() const {
        auto open = alerts();
        return open.size() == 1 && open[0].title == "Tindlecote" &&
               open[0].message == "Check out some of our other FREE cool apps from Tindlecote!" &&
               open[0].buttons == std::vector<std::string>{"Not Now", "Show Me!"};
    }
    // Holds for a single advert event at the launch location; two events, or one for another
    // location, give false.
    bool launchInterstitialShown() const {
        auto ads = traced("ad");
        return ads.size() == 1 && ads[0]["location"] == "Brimble_App_Launch";
    }
};

TEST_F(LaunchCountTest, ConnectedLaunchesShowTheirPromotionByCount) {
    writeGameData({{"gamePlayed", 3}, {"soundMute", 1}, {"showAdCount", 0}});
    // Runs two launches past the last promotion at 10, to show that 11 and 12 bring up nothing.
    for (int count = 1; count <= 12; ++count) {
        launch(1);
        EXPECT_EQ(readGameData()["showAdCount"], count);
        EXPECT_EQ(ctx->session.loadGame, 2);
        EXPECT_EQ(launchInterstitialShown(), count == 1 || count == 3) << "launch " << count;
        EXPECT_EQ(promotionAlertShown(), count == 4 || count == 10) << "launch " << count;
        // Stricter than the check above: launchInterstitialShown() would also be false for an
        // advert at another location, while here no advert event may exist.
        if (count != 1 && count != 3) {
            EXPECT_TRUE(traced("ad").empty()) << "launch " << count;
        }
    }
    EXPECT_EQ(readGameData()["soundMute"], 1) << "the other members stay";
}

TEST_F(LaunchCountTest, LaunchWithoutASettledConnectionIsNotCounted) {
    writeGameData({{"showAdCount", 2}});
    // Zero means a known lack of connection and an empty optional means the answer has not come
    // yet. Neither may change the stored count, but both still move loadGame on to 2.
    for (std::optional<int> internet : {std::optional<int>(0), std::optional<int>()}) {
        launch(internet);
        EXPECT_EQ(readGameData()["showAdCount"], 2);
        EXPECT_EQ(ctx->session.loadGame, 2);
        EXPECT_TRUE(alerts().empty());
        EXPECT_TRUE(traced("ad").empty());
    }
    // The stored 2 becomes 3, which is a count that shows the interstitial. Had either launch
    // above been counted, this one would be 4 or more and show something else.
    launch(1);
    EXPECT_EQ(readGameData()["showAdCount"], 3);
    EXPECT_TRUE(launchInterstitialShown());
}

TEST_F(LaunchCountTest, CountsOnlyOncePerRun) {
    writeGameData({{"showAdCount", 0}});
    launch(1);
    // The connection is still there, so loadGame being 2 is the one thing that can keep this
    // second call from counting.
    ctx->session.internet = 1;
    game::countLaunch(*ctx);  // a later menu build: loadGame is 2
    EXPECT_EQ(readGameData()["showAdCount"], 1);
}

TEST_F(LaunchCountTest, ADamagedCountStartsAgain) {
    // A string, a negative number and a fraction are each taken as a count of zero, so the launch
    // that finds them stores 1. The neighbouring rateUs member must survive the repair.
    for (const nlohmann::json& damaged : {nlohmann::json("seven"), nlohmann::json(-5), nlohmann::json(2.5)}) {
        writeGameData({{"showAdCount", damaged}, {"rateUs", 1}});
        launch(1);
        auto record = readGameData();
        EXPECT_EQ(record["showAdCount"], 1) << damaged.dump();
        EXPECT_EQ(record["rateUs"], 1);
    }
}

TEST_F(LaunchCountTest, PromotionAlertShowMeOpensThePublisherPage) {
    ctx->links.publisherPageUrl = "https://store.example.com/developer?id=Tindlecote";
    game::anim::checkoutApp(*ctx);
    // Buttons are numbered from one in the order of the alert's labels, so 1 is "Not Now" and 2 is
    // "Show Me!".
    ASSERT_TRUE(ui->alerts().press(1));  // Not Now
    EXPECT_TRUE(traced("url").empty());
    // The first press closed the alert, so it has to be shown again before the other button can be
    // tried.
    game::anim::checkoutApp(*ctx);
    ASSERT_TRUE(ui->alerts().press(2));  // Show Me!
    auto urls = traced("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://store.example.com/developer?id=Tindlecote");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(LaunchCountTest, AdvertClientStartIsTracedWithoutItsSignature) {
    ctx->links.advertAppId = "0123456789abcdef01234567";
    ctx->links.advertAppSignature = "fedcba9876543210fedcba9876543210fedcba98";
    game::startAdverts(*ctx);
    game::showInterstitial(*ctx, "Brimble_Level_Complete_Odd");
    auto ads = traced("ad");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0]["op"], "start");
    EXPECT_EQ(ads[1]["location"], "Brimble_Level_Complete_Odd");
    // Looks through the whole trace and not just the advert events, and searches for the first 16
    // characters, so a signature that was cut short would be found as well.
    for (const auto& event : engine->trace().events()) {
        EXPECT_EQ(event.dump().find("fedcba9876543210"), std::string::npos) << event.dump();
    }
    EXPECT_TRUE(ctx->adverts) << "the substitute client is in place";
}

// The client as the game starts it: which signature it was given.
class RecordingAdvertClient final : public game::AdvertClient {
public:
    // Keeps what the latest start() was given; it stays empty if start() is never called, which
    // makes the comparison in the test below fail.
    std::string signature;
    bool start(const std::string&, const std::string& given, Listener) override {
        signature = given;
        return true;
    }
    bool show(const std::string&) override { return true; }
    bool cache(const std::string&) override { return true; }
};

TEST_F(LaunchCountTest, AdvertClientStartsWithTheUsersOwnSignatureOverThePlaceholder) {
    // All three are 40 hexadecimal digits and so pass the form check. The differing letters tell
    // which source reached the client.
    const std::string placeholder(40, 'a'), fromFile(40, 'b'), fromEnvironment(40, 'c');
    struct Case {
        const char* what;
        std::optional<std::string> secretsFile;
        const char* variable;
        std::string expected;
    };
    // The order of preference is environment, then secrets file, then the signature from the link
    // settings. A file that cannot be parsed, or whose value has the wrong length or type, counts
    // as having no signature, so the settings' value is used.
    const Case cases[] = {
        {"no secrets anywhere", std::nullopt, nullptr, placeholder},
        {"the secrets file's", R"({"advertAppSignature": ")" + fromFile + R"("})", nullptr, fromFile},
        {"the environment wins", R"({"advertAppSignature": ")" + fromFile + R"("})", fromEnvironment.c_str(),
         fromEnvironment},
        {"a damaged file", "{not json", nullptr, placeholder},
        {"not 40 hexadecimal characters", R"({"advertAppSignature": "xyz"})", nullptr, placeholder},
        {"a wrong type", R"({"advertAppSignature": 40})", nullptr, placeholder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's file; removing a file that does not exist is not an error
        // here.
        std::filesystem::remove(ctx->userSecretsFile);
        if (c.secretsFile) std::ofstream(ctx->userSecretsFile) << *c.secretsFile;
        if (c.variable) setenv(game::kAdvertSignatureVariable, c.variable, 1);
        // A new client for each case starts with an empty signature, so a value from the case
        // before cannot satisfy the check. The test keeps its own shared pointer to read the
        // result.
        auto client = std::make_shared<RecordingAdvertClient>();
        ctx->adverts = client;
        ctx->links.advertAppSignature = placeholder;
        game::startAdverts(*ctx);
        // The environment belongs to the whole process, so the variable is removed as soon as
        // startAdverts has run; otherwise it would win in the cases that follow.
        unsetenv(game::kAdvertSignatureVariable);
        EXPECT_EQ(client->signature, c.expected);
    }
}

}  // namespace
}  // namespace promotion_test
