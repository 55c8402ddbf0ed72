// The social-network client: login by the user's own token, graph requests as a form POST
// with the token in a bearer header and nowhere else.
#include "game/promotion/social_client.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "promotion_fixture.h"
#include "engine/base/trace.h"

namespace promotion_test {
namespace {

// Runs the social client against a loopback HTTP server and checks what goes over the wire, what
// the listener hears and what the trace keeps. The server's handler records a post in a shared
// struct, while the listener appends events to a vector. A test that sends goes in a fixed order:
// write the token to the secrets file, log in, step the frames, request, step again, and read the
// results last, because events arrive on the loop. The rules for the graph address and for reading
// the token are checked directly through static functions, without a login.
constexpr const char* kToken = "tok-4f9a.XYZ_secret";

// The handler fills this on a server thread while the test reads it on its own, so both sides hold
// the mutex when they touch the fields.
struct SeenRequest {
    std::mutex mutex;
    int count = 0;
    std::string target, authorization, contentType, body;
    httplib::Params params;
};

class SocialClientTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        graph = std::make_unique<LoopbackServer>([this](httplib::Server& server) {
            // Only a post to exactly this path is recorded. A request with another path or method
            // would get no handler and leave the count at 0.
            server.Post("/v1/me/feed", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(seen.mutex);
                ++seen.count;
                seen.target = request.target;
                seen.authorization = request.get_header_value("Authorization");
                seen.contentType = request.get_header_value("Content-Type");
                seen.body = request.body;
                seen.params = request.params;
                // Body and status both follow replyStatus, so a test makes the server refuse by
                // changing that one field before it sends its request.
                response.set_content(replyStatus == 200 ? R"({"id":"1_2"})" : R"({"error":"no"})", "application/json");
                response.status = replyStatus;
            });
        });
    }

    // Opening the file truncates what an earlier call wrote, and the temporary stream closes at
    // the end of the statement, so the text is on disk before the next read.
    void writeSecrets(const std::string& text) { std::ofstream(ctx->userSecretsFile) << text; }

    // The base address ends in a slash and the request path has none in front. The server must
    // still see a single one between them, as in /v1/me/feed.
    game::SocialClient makeClient() { return game::SocialClient(*engine, graph->url("/v1/"), ctx->userSecretsFile); }

    std::unique_ptr<LoopbackServer> graph;
    SeenRequest seen;
    int replyStatus = 200;
    std::vector<game::SocialEvent> heard;
    // Events are kept in order of arrival: after a login and one request, index 0 is the login and
    // index 1 the request.
    game::SocialListener listener = [this](const game::SocialEvent& event) { heard.push_back(event); };
};

TEST(SocialGraphAddress, OnlySecureOrLoopbackAddressesMayCarryTheToken) {
    struct Case {
        std::string graphUrl;
        std::optional<std::string> address;
    };
    const std::vector<Case> cases{
        {"https://graph.example.com", "https://graph.example.com/me/feed"},
        {"https://graph.example.com/v2/", "https://graph.example.com/v2/me/feed"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/me/feed"},
        {"http://localhost/api", "http://localhost/api/me/feed"},
        {"http://[::1]:99", "http://[::1]:99/me/feed"},
        {"http://graph.example.com", std::nullopt},
        {"http://127.0.0.1.example.com", std::nullopt},
        {"http://localhost@evil.example.com", std::nullopt},
        {"https://user@graph.example.com", std::nullopt},
        {"https://graph.example.com?x=1", std::nullopt},
        {"ftp://graph.example.com", std::nullopt},
        {"", std::nullopt},
        {"https://", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::SocialClient::graphAddress(c.graphUrl, "me/feed"), c.address) << c.graphUrl;
    }
}

TEST_F(SocialClientTest, TokenComesFromTheSecretsFileOrTheEnvironment) {
    EXPECT_FALSE(game::SocialClient::readAccessToken(ctx->userSecretsFile)) << "no file";
    writeSecrets("not json");
    EXPECT_FALSE(game::SocialClient::readAccessToken(ctx->userSecretsFile));
    writeSecrets(R"({"socialAccessToken": 12})");
    EXPECT_FALSE(game::SocialClient::readAccessToken(ctx->userSecretsFile));
    // In the raw literal these are JSON escapes. The parser turns them into a real carriage return
    // and line feed, so the check has to look at the decoded value.
    writeSecrets(R"({"socialAccessToken": "abc\r\nX-Injected: 1"})");
    EXPECT_FALSE(game::SocialClient::readAccessToken(ctx->userSecretsFile)) << "would split the header";
    writeSecrets(R"({"socialAccessToken": "from-file"})");
    EXPECT_EQ(game::SocialClient::readAccessToken(ctx->userSecretsFile), "from-file");
    // The file still holds "from-file" at this point, so the result shows that the environment
    // wins over the file.
    setenv(game::kSocialTokenVariable, "from-environment", 1);
    EXPECT_EQ(game::SocialClient::readAccessToken(ctx->userSecretsFile), "from-environment");
    // The variable belongs to the whole process. Left set, it would give a token to later tests
    // that expect none.
    unsetenv(game::kSocialTokenVariable);
}

TEST_F(SocialClientTest, LoginWithoutATokenFailsAndSendsNothing) {
    auto client = makeClient();
    client.login("123456789012345", listener, {"publish_stream"});
    EXPECT_TRUE(heard.empty()) << "reported on the loop, not inside the call";
    steps(2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, game::SocialEvent::Kind::login);
    EXPECT_TRUE(heard[0].isError);

    // A request after a failed login is not dropped silently: the listener gets an error event of
    // its own, and the server still sees no post.
    client.request("me/feed", "POST", {{"message", "hi"}});
    steps(3);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].kind, game::SocialEvent::Kind::request);
    EXPECT_TRUE(heard[1].isError);
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.count, 0);
}

TEST_F(SocialClientTest, RequestIsAFormPostWithABearerToken) {
    writeSecrets(std::string(R"({"socialAccessToken": ")") + kToken + "\"}");
    auto client = makeClient();
    client.login("123456789012345", listener, {"publish_stream"});
    steps(2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].isError);

    // The ampersand would end the field early if it were not encoded, and the caption of a single
    // space must arrive as it is, neither trimmed nor left out.
    client.request("me/feed", "POST", {{"message", "I just scored 1,200 & more"}, {"caption", " "}});
    steps(3);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1].isError);
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.authorization, std::string("Bearer ") + kToken);
        EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(seen.target, "/v1/me/feed") << "nothing in the address";
        auto message = seen.params.find("message");
        // Stops the test here if the field is missing, since the next line dereferences the
        // iterator.
        ASSERT_NE(message, seen.params.end());
        EXPECT_EQ(message->second, "I just scored 1,200 & more");
        EXPECT_EQ(seen.params.find("caption")->second, " ");
    }

    auto social = traced("social");
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[0]["op"], "login");
    EXPECT_EQ(social[0]["params"]["permissions"], nlohmann::json::array({"publish_stream"}));
    EXPECT_EQ(social[1]["op"], "request");
    EXPECT_EQ(social[1]["path"], "me/feed");
    EXPECT_EQ(social[1]["params"]["message"], "I just scored 1,200 & more");
    // Searches the serialised form of each event, so the token would be found in any field at any
    // depth.
    for (const auto& event : engine->trace().events()) {
        EXPECT_EQ(event.dump().find(kToken), std::string::npos) << "token in the trace: " << event.dump();
    }
}

TEST_F(SocialClientTest, AnErrorReplyIsReportedAsAnError) {
    writeSecrets(std::string(R"({"socialAccessToken": ")") + kToken + "\"}");
    // Login posts nothing to the graph server, so the 403 meets the request alone. The listener
    // still hears two events, the second one an error.
    replyStatus = 403;
    auto client = makeClient();
    client.login("123456789012345", listener, {"publish_stream"});
    steps(2);
    client.request("me/feed", "POST", {{"message", "x"}});
    steps(3);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].isError);
}

}  // namespace
}  // namespace promotion_test
