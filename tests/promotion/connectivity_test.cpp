// The connectivity check: a GET of the probe page within its time limit, blocking headless
// and beside the game in a window.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "game/kit/connectivity.h"
#include "promotion_fixture.h"
#include "engine/base/trace.h"
#include "engine/net/http.h"

namespace promotion_test {
namespace {

// Runs the connectivity check against servers on the loopback interface and expects 1 for a page
// that answers in time and 0 otherwise. The fixture's server has a prompt page, a missing one and
// a slow one, while SilentServer stands for a peer that connects and sends nothing. checkInternet
// is tested headless, where the answer is in the session when the call returns. WindowProbe
// instead calls probeConnection with an Http that does not wait, so a web answer arrives through a
// callback during deliverFinished.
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
                // Longer than the 300 ms limit of the one case that asks for this page, so the
                // answer comes too late for it.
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
        // Without the reset, the 0 left by one case would satisfy the next, as five cases in a row
        // expect 0. An empty optional equals neither 0 nor 1, so the check must really store an
        // answer.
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
    // Going from 1 to 0 shows that a failed check overwrites an earlier success.
    ctx->links.connectivityProbeUrl = deadAddress("/");
    game::commonFunctions::checkInternet(*ctx);
    EXPECT_EQ(ctx->session.internet, 0);
}

TEST(ProbeTimeout, TheSettingIsCappedAtFiveSeconds) {
    struct Case {
        int setting, expected;
    };
    // Zero and negative settings fall back to 3000 ms, 1 to 5000 pass unchanged, and anything
    // larger is cut to 5000. The pair 5000 and 5001 marks the edge.
    const Case cases[] = {{0, 3000}, {-5, 3000}, {1, 1}, {800, 800}, {5000, 5000}, {5001, 5000}, {60000, 5000}};
    for (const auto& c : cases) {
        game::LinkSettings links;
        links.connectivityTimeoutMs = c.setting;
        EXPECT_EQ(game::commonFunctions::probeTimeoutMs(links), c.expected) << c.setting;
    }
}

// A loopback port that takes the connection and then never says a word.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; tests running side by side do
        // not compete for a fixed port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The order matters: the socket needs its address before it listens, and getsockname then
        // overwrites the struct with the port chosen. The first call that fails skips the rest.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // A constructor cannot use the fatal ASSERT macros, which return from the function, so
            // the failure is only recorded.
            ADD_FAILURE() << "cannot listen on loopback";
        }
        // The port is held in network byte order and must be converted before it goes into the
        // address text.
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd_); }  // the kernel accepts for us; nothing is ever read or written
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class WindowProbe : public ConnectivityTest {
protected:
    // The check as a window runs it: an Http that does not wait, delivered step by step.
    std::optional<int> probeBesideTheGame(const std::string& url, int timeoutMs, bool& answeredAtOnce) {
        // Declared before http, which is given a reference to it, so it is destroyed after http.
        engine::Trace trace;
        engine::Http http(false, trace);
        game::LinkSettings links;
        links.connectivityProbeUrl = url;
        links.connectivityTimeoutMs = timeoutMs;
        std::optional<int> answer;
        game::commonFunctions::probeConnection(http, links, false, [&answer](int internet) { answer = internet; });
        // Read before the first delivery, so it is true only if the callback ran inside
        // probeConnection itself.
        answeredAtOnce = answer.has_value();
        for (int frame = 0; frame < 1200 && !answer; ++frame) {  // up to 20 s of frames on a loaded machine
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            // Finished transfers reach the callback through this call, so the loop has to keep
            // making it until the answer is there.
            http.deliverFinished();
        }
        // Empty if no answer came within the frames, which matches neither expected value and so
        // fails the caller's comparison.
        return answer;
    }
};

TEST_F(WindowProbe, TheCheckDoesNotHoldTheLoopAndAnswersThroughTheDelivery) {
    struct Case {
        std::string url;
        int timeoutMs;
        int internet;
    };
    SilentServer silent;
    const std::vector<Case> cases{
        {probe->url("/ok"), 5000, 1},
        {probe->url("/missing"), 5000, 0},
        {silent.url(), 300, 0},
    };
    for (const auto& c : cases) {
        // Starts at the opposite of what is expected, so the check below passes only if the helper
        // has set it.
        bool answeredAtOnce = true;
        EXPECT_EQ(probeBesideTheGame(c.url, c.timeoutMs, answeredAtOnce), c.internet) << c.url;
        EXPECT_FALSE(answeredAtOnce) << c.url << ": the answer waits for a delivery";
    }
}

TEST_F(WindowProbe, AnAddressThatIsNoWebPageAnswersOfflineAtOnce) {
    bool answeredAtOnce = false;
    // No transfer is needed to turn down an address that is not http, so the answer comes within
    // the call.
    EXPECT_EQ(probeBesideTheGame("file:///etc/hostname", 5000, answeredAtOnce), 0);
    EXPECT_TRUE(answeredAtOnce);
}

TEST_F(ConnectivityTest, AServerThatNeverAnswersEndsTheCheckAtItsLimit) {
    SilentServer silent;
    ctx->links.connectivityProbeUrl = silent.url();
    ctx->links.connectivityTimeoutMs = 200;
    // The steady clock is not moved by changes to the system time, so the measured span is
    // reliable.
    auto start = std::chrono::steady_clock::now();
    game::commonFunctions::checkInternet(*ctx);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ctx->session.internet, 0);
    // Far below the limits a silent peer would otherwise hold a transfer for (tens of seconds).
    EXPECT_LT(took, std::chrono::seconds(8));
}

TEST_F(ConnectivityTest, TheFollowUpRunsAfterTheAnswerIsSet) {
    ctx->links.connectivityProbeUrl = probe->url("/ok");
    std::optional<int> seen;
    // The follow-up copies the session's value at the moment it runs, so seen is 1 only if the
    // answer was stored first.
    game::commonFunctions::checkInternet(*ctx, [this, &seen] { seen = ctx->session.internet; });
    EXPECT_EQ(seen, 1) << "headless, the follow-up runs before the call returns";
}

}  // namespace
}  // namespace promotion_test
