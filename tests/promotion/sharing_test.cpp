// Sharing from the two screens: the connection rules of each channel, the post's six
// fields, the success alert, and the microblog and mail texts as they leave the game.
#include <fstream>
#include <mutex>

#include "game/promotion/promotion.h"
#include "promotion_fixture.h"
#include "engine/base/trace.h"
#include "engine/ui/alerts.h"

namespace promotion_test {
namespace {

// What the loopback server received. The request handler adds to it while the test may be reading,
// so both take the mutex around posts.
struct Posted {
    std::mutex mutex;
    std::vector<httplib::Params> posts;
};

class SharingTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        // Stands up a real HTTP server for the post. The handler stores the parameters before it
        // answers, so a post that is answered with an error is recorded too.
        graph = std::make_unique<LoopbackServer>([this](httplib::Server& server) {
            server.Post("/me/feed", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(posted.mutex);
                posted.posts.push_back(request.params);
                // Read at the time of each request, so a test can choose the answer after SetUp
                // has started the server.
                response.status = graphStatus;
                response.set_content("{}", "application/json");
            });
        });
        auto& links = ctx->links;
        links.storePageUrl = "https://store.example.com/apps/details?id=com.example.brimble";
        links.storeShortLink = "https://short.example.com/brimble";
        links.sharePictureUrl = "https://media.example.com/brimble.png";
        links.socialAppId = "123456789012345";
        // Just the server's base address; the posts are expected to arrive under /me/feed.
        links.socialGraphUrl = graph->url("");
        links.microblogShareUrl = "https://microblog.example.com/share";
        // With this token the login succeeds; a test that wants it refused removes the file.
        std::ofstream(ctx->userSecretsFile) << R"({"socialAccessToken": "user-token-1"})";
    }

    std::vector<httplib::Params> posts() {
        // The copy is made under the lock, so the caller can go through it while the server keeps
        // running.
        std::lock_guard lock(posted.mutex);
        return posted.posts;
    }
    // Compares title, message and button, and requires that no other alert is open.
    bool connectionAlertShown() const {
        auto open = alerts();
        return open.size() == 1 && open[0].title == "Connection Error!!" &&
               open[0].message == "There is a problem connecting to the internet." &&
               open[0].buttons == std::vector<std::string>{"OK"};
    }

    std::unique_ptr<LoopbackServer> graph;
    Posted posted;
    int graphStatus = 200;
};

TEST_F(SharingTest, EachChannelRefusesByItsOwnConnectionRule) {
    struct Channel {
        const char* name;
        std::function<void(game::GameContext&)> share;
        const char* effect;  // the trace event of a share that went ahead
        // Whether the share goes ahead while the connection state is still unset.
        bool triedWhileUnsettled;
    };
    // The two social channels are tried while the state is unset; the two mails need it to be 1.
    const std::vector<Channel> channels{
        {"facebook", [](game::GameContext& c) { game::share::facebook(c); }, "social", true},
        {"twitter", [](game::GameContext& c) { game::share::twitter(c); }, "url", true},
        {"menu mail", [](game::GameContext& c) { game::mailGame(c); }, "mail", false},
        {"score mail", [](game::GameContext& c) { game::mailScore(c, 100); }, "mail", false},
    };
    struct State {
        std::optional<int> internet;
        const char* name;
    };
    for (const auto& channel : channels) {
        for (const State& state : {State{0, "0"}, State{std::nullopt, "unset"}, State{1, "1"}}) {
            // Trace and alerts are emptied for each pair of channel and state, since the checks
            // below look for exactly one alert and for the presence of an event.
            engine->trace().clear();
            for (const auto& alert : alerts()) ui->alerts().cancel(alert.id);
            ctx->session.internet = state.internet;
            channel.share(*ctx);
            // An empty optional is not equal to 0, so the unset state is decided by the second
            // half. Unset gives refused for "menu mail", whose flag is false, and not refused for
            // "facebook", whose flag is true.
            bool refused = state.internet == 0 || (!state.internet && !channel.triedWhileUnsettled);
            EXPECT_EQ(connectionAlertShown(), refused) << channel.name << " with internet " << state.name;
            // The alert and the effect exclude each other: a refused share leaves no event, and
            // one that goes ahead shows no connection error.
            EXPECT_EQ(traced(channel.effect).empty(), refused) << channel.name << " with internet " << state.name;
        }
    }
}

TEST_F(SharingTest, MenuPostCarriesTheSixDefaultsAndConfirms) {
    game::share::facebook(*ctx);  // internet unset: tried
    // The reply comes over a real connection and is handled in the frames, so some must run before
    // the post and its alert can be checked.
    steps(4);
    auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    // Returns a marker for a missing field, so the check fails with a readable text instead of
    // dereferencing the end iterator. It also tells an absent caption from one that is a single
    // space.
    auto field = [&](const char* key) {
        auto it = sent[0].find(key);
        return it == sent[0].end() ? std::string("<absent>") : it->second;
    };
    EXPECT_EQ(field("message"),
              "Brimble is an extremely fun strategy tower stacking game with real physics elements. Get it now from "
              "Google Play Store!");
    EXPECT_EQ(field("name"), "Brimble");
    EXPECT_EQ(field("caption"), " ");
    EXPECT_EQ(field("description"), " ");
    EXPECT_EQ(field("link"), "https://store.example.com/apps/details?id=com.example.brimble");
    EXPECT_EQ(field("picture"), "https://media.example.com/brimble.png");

    // The first social event is the login, which carries the app id from the link settings and the
    // permission asked for.
    auto login = traced("social").at(0);
    EXPECT_EQ(login["params"]["appId"], "123456789012345");
    EXPECT_EQ(login["params"]["permissions"], nlohmann::json::array({"publish_stream"}));
    auto open = alerts();
    // The confirmation appears because the server answered 200; the test with status 500 shows the
    // other outcome.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].title, "Facebook Post");
    EXPECT_EQ(open[0].message, "Your message was successfully published on Facebook wall!");
    EXPECT_EQ(open[0].buttons, std::vector<std::string>{"OK"});
}

TEST_F(SharingTest, ScorePostChangesOnlyTheMessage) {
    ctx->session.internet = 1;
    // 24500 must reach the post as "24,500", while name and link keep the values of the menu's
    // post.
    game::postScore(*ctx, 24500);
    steps(4);
    auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("message")->second,
              "I just scored 24,500 Points in Brimble game. Get it now from Google Play Store - "
              "https://short.example.com/brimble");
    EXPECT_EQ(sent[0].find("name")->second, "Brimble");
    EXPECT_EQ(sent[0].find("link")->second, "https://store.example.com/apps/details?id=com.example.brimble");
}

TEST_F(SharingTest, RefusedLoginOrFailedPostShowsNothing) {
    ctx->session.internet = 1;
    // The login still succeeds, so the post is sent and recorded; only the server's answer makes
    // it fail.
    graphStatus = 500;
    game::share::facebook(*ctx);
    steps(4);
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_TRUE(alerts().empty()) << "a failed post is silent";

    // Without the file there is no token left. The count staying at 1 shows that this second
    // attempt never reached the server.
    std::filesystem::remove(ctx->userSecretsFile);
    game::share::facebook(*ctx);
    steps(4);
    EXPECT_EQ(posts().size(), 1u) << "no token: the login is refused and nothing is sent";
    EXPECT_TRUE(alerts().empty());
}

TEST_F(SharingTest, MicroblogAddressIsTheSharePageAndTheTextAsPassed) {
    ctx->session.internet = 1;
    game::share::twitter(*ctx);
    game::tweetScore(*ctx, 1234567);
    game::share::Options options;
    // Already encoded text must not be encoded again: a second pass would turn %20 into %2520.
    options.message = "already%20encoded%20%23tag";
    game::share::twitter(*ctx, options);
    auto urls = traced("url");
    // The addresses are traced during the calls themselves, so no frames are run before reading
    // them, and they stand in call order.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0]["url"],
              "https://microblog.example.com/share?text=Brimble%20is%20strategy%20tower%20%23stacks%20game%20with%20real%"
              "20fun%20of%20physics%20elements.%20Get%20it%20now%20from%20Google%20Play%20Store!%20https://"
              "short.example.com/brimble");
    // The separators in 1,234,567 are inserted as plain commas, between parts that are already
    // encoded.
    EXPECT_EQ(urls[1]["url"],
              "https://microblog.example.com/share?text=I%20just%20scored%201,234,567%20Points%20in%20Brimble%20%"
              "23stacks%20game.%20Get%20it%20now%20from%20Google%20Play%20Store%20-%20https://short.example.com/brimble");
    EXPECT_EQ(urls[2]["url"], "https://microblog.example.com/share?text=already%20encoded%20%23tag");
}

TEST_F(SharingTest, MailsGoToTheComposerAsHtml) {
    // Needed here, because mail is refused while the connection state is unset.
    ctx->session.internet = 1;
    game::mailGame(*ctx);
    game::mailScore(*ctx, 3000);
    auto mails = traced("mail");
    ASSERT_EQ(mails.size(), 2u);
    // Subject and HTML flag are shared by both mails; the bodies differ and are checked by
    // position, the menu's first and the score's second.
    for (const auto& mail : mails) {
        EXPECT_EQ(mail["subject"], "Brimble - Thought You Would Like It!");
        EXPECT_EQ(mail["isHtml"], true);
    }
    EXPECT_EQ(mails[0]["body"],
              "Brimble is an extremely fun strategy tower stacking game with real physics elements. Do you have the "
              "expertise to build-up a tower? Play this fun game and find out!  Get it now from Google Play Store! "
              "https://short.example.com/brimble");
    EXPECT_EQ(mails[1]["body"],
              "I just scored 3,000 Points in Brimble game. Get it now from Google Play Store! "
              "https://short.example.com/brimble");
}

}  // namespace
}  // namespace promotion_test
