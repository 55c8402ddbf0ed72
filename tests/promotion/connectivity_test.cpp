// The connectivity check: a blocking GET of the probe page within its time limit.
#include <chrono>

#include "game/promotion/promotion.h"
#include "promotion_fixture.h"

namespace promotion_test {
namespace {

class ConnectivityTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        probe = std::make_unique<LoopbackServer>([](httplib::Server& server) {
            server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("<html>hello</html>", "text/html");
            });
            server.Get("/missing", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
            server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                response.set_content("late", "text/plain");
            });
        });
    }
    std::unique_ptr<LoopbackServer> probe;
};

TEST_F(ConnectivityTest, InternetIsOneOnlyWhenTheProbePageAnswers) {
    // A limit generous enough for a loaded machine, but for the probe that answers too late.
    constexpr int kAmpleMs = 10000, kShortMs = 300;
    struct Case {
        std::string probeUrl;
        int internet;
        int timeoutMs = kAmpleMs;
    };
    const std::vector<Case> cases{
        {probe->url("/ok"), 1},
        {probe->url("/missing"), 0},
        {probe->url("/slow"), 0, kShortMs},  // beyond the time limit
        {deadAddress("/"), 0},
        {"", 0},
        {"file:///etc/hostname", 0},
    };
    for (const auto& c : cases) {
        ctx->session.internet.reset();
        ctx->links.connectivityProbeUrl = c.probeUrl;
        ctx->links.connectivityTimeoutMs = c.timeoutMs;
        game::commonFunctions::checkInternet(*ctx);
        EXPECT_EQ(ctx->session.internet, c.internet) << c.probeUrl;
    }
}

TEST_F(ConnectivityTest, ACheckReplacesTheEarlierValue) {
    ctx->links.connectivityProbeUrl = probe->url("/ok");
    game::commonFunctions::checkInternet(*ctx);
    EXPECT_EQ(ctx->session.internet, 1);
    ctx->links.connectivityProbeUrl = deadAddress("/");
    game::commonFunctions::checkInternet(*ctx);
    EXPECT_EQ(ctx->session.internet, 0);
}

}  // namespace
}  // namespace promotion_test
