// HTTP against a loopback server: blocking GET, asynchronous completions on the game's
// loop only, downloads that never leave a partial file, and the URL helpers.
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/http.h"
#include "engine/base/trace.h"
#include "harness/loopback_server.h"
#include "harness/temp_dir.h"
#include "engine/base/url.h"

namespace {

using engine::Http;
using engine::HttpLimits;
using engine::HttpResponse;

// Runs the HTTP client against a server on the loopback interface, with every reply, delay and
// size set by addRoutes. Tests queue requests with get, post or download, and their callbacks fire
// inside deliverFinished. The fixture's headless client waits there for whatever is in flight, so
// one call is enough; a window-mode client hands over only what has finished and is polled through
// deliverUntil. readFile and leftovers show what downloads left on disk, and the last tests check
// the URL helpers without any network.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the loopback server answers.
void addRoutes(httplib::Server& server) {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello there", "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // Longer than the 100 ms timeouts used below and far shorter than the 10000 ms ones, so
        // the same route serves both as a timeout and as a late success.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        res.set_content("late", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    server.Get("/bigChunked", [](const httplib::Request&, httplib::Response& res) {
        // A chunked reply announces no length, so a client can notice its size only while reading.
        // The provider is called again with the bytes sent so far: ten blocks of 500 reach 5000,
        // and the next call ends the reply.
        res.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= 5000) {
                sink.done();
                return true;
            }
            std::string block(500, 'y');
            return sink.write(block.data(), block.size());
        });
    });
    server.Get("/redirectToFile", [](const httplib::Request&, httplib::Response& res) {
        // A client that followed this redirect would leave HTTP and read a local file.
        res.set_redirect("file:///etc/passwd");
    });
    server.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
        // The marker tells a missing header from one sent with an empty value.
        res.set_content(req.has_header("User-Agent") ? req.get_header_value("User-Agent") : "<none>", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        // Content type, authorization and body come back joined by bars. A header that was not
        // sent reads as an empty string, which leaves its field empty.
        res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("Authorization") + "|" +
                            req.body,
                        "text/plain");
    });
}

class HttpTest : public ::testing::Test {
protected:
    harness::TempDir dir;
    harness::LoopbackServer loopback{addRoutes};
    engine::Trace trace;
    // Declared last, so it is destroyed first, while the server and the trace still exist.
    Http http{true, trace};

    // Window mode: completions arrive when the game loop gets round to them.
    static void deliverUntil(Http& client, const std::function<bool()>& done) {
        // Gives up after about five seconds without reporting it, so callers check their condition
        // again afterwards.
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            client.deliverFinished();
        }
    }

    // Directory order is unspecified, so comparing the result directly works only while at most
    // one name is expected.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(HttpTest, BlockingGetGivesTheBodyOfA2xxReplyOnly) {
    const struct {
        std::string url;
        int timeoutMs;
        std::optional<std::string> body;
    } cases[] = {
        {loopback.url("/hello"), 10000, "hello there"},
        {loopback.url("/missing"), 10000, std::nullopt},
        {loopback.url("/slow"), 100, std::nullopt},
        {"http://127.0.0.1:" + std::to_string(harness::closedLoopbackPort()) + "/hello", 2000, std::nullopt},
        {"file:///etc/hostname", 2000, std::nullopt},
        {loopback.url("/redirectToFile"), 2000, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each kind of failure gives the same empty optional: an error status, a timeout, a
        // refused connection, a scheme other than web, and a redirect to such a scheme.
        EXPECT_EQ(http.getBlocking(c.url, c.timeoutMs), c.body) << c.url;
    }
    const auto events = trace.eventsNamed("http");
    // One event per call, even for the file address that is refused; following a redirect adds
    // none.
    ASSERT_EQ(events.size(), std::size(cases));
    EXPECT_EQ(events[0]["method"], "GET");
    EXPECT_EQ(events[0]["url"], loopback.url("/hello"));
}

TEST_F(HttpTest, RequestsGoByTheNameTheGameGivesOrByNone) {
    Http named(true, trace, "Tower/2.1");
    EXPECT_EQ(named.getBlocking(loopback.url("/agent"), 10000), "Tower/2.1");
    std::optional<std::string> asyncAgent;
    // The blocking and the asynchronous path are both checked, since each has to pass the name on.
    named.get(loopback.url("/agent"), [&](const engine::HttpResponse& r) { asyncAgent = r.body; });
    named.deliverFinished();
    EXPECT_EQ(asyncAgent, "Tower/2.1");
    EXPECT_EQ(http.getBlocking(loopback.url("/agent"), 10000), "<none>");
}

TEST_F(HttpTest, AsyncCompletionsRunOnlyInsideDeliverFinished) {
    std::vector<std::string> order;
    // The slowest request is asked for first on purpose. It finishes last, so its place at the
    // head of the list shows that delivery follows the order of asking, not of finishing.
    http.get(loopback.url("/slow"), [&](const HttpResponse& r) { order.push_back("slow:" + r.body); });
    http.get(loopback.url("/hello"), [&](const HttpResponse& r) {
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.status, 200);
        order.push_back("hello:" + r.body);
    });
    http.get(loopback.url("/missing"), [&](const HttpResponse& r) {
        // A 404 is a failed request, yet its status still reaches the callback.
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 404);
        order.push_back("missing");
    });
    EXPECT_EQ(http.inFlight(), 3u);
    // Time enough for the two quick replies to arrive, though not the slow one; even finished
    // requests must wait for deliverFinished.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(order.empty()) << "nothing runs off the game loop";

    // Headless: every request in flight is waited for, then delivered in the order asked.
    http.deliverFinished();
    EXPECT_EQ(order, (std::vector<std::string>{"slow:late", "hello:hello there", "missing"}));
    EXPECT_EQ(http.inFlight(), 0u);
    // A second call finds nothing left, so no callback runs twice.
    http.deliverFinished();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(HttpTest, WindowModeDeliversWhatHasFinishedWithoutWaiting) {
    Http windowed{false, trace};
    bool slowDone = false, quickDone = false;
    windowed.get(loopback.url("/slow"), [&](const HttpResponse&) { slowDone = true; });
    windowed.get(loopback.url("/hello"), [&](const HttpResponse&) { quickDone = true; });
    // The quick reply is expected well inside the slow route's 700 ms, so the slow callback must
    // still be waiting when this returns.
    deliverUntil(windowed, [&] { return quickDone; });
    EXPECT_TRUE(quickDone);
    EXPECT_FALSE(slowDone);
    deliverUntil(windowed, [&] { return slowDone; });
    EXPECT_TRUE(slowDone);
}

TEST_F(HttpTest, PostSendsBodyAndContentType) {
    std::optional<HttpResponse> reply;
    http.post(loopback.url("/echo"), "a=1&b=two", "application/x-www-form-urlencoded",
              [&](const HttpResponse& r) { reply = r; });
    http.deliverFinished();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok);
    // The two bars in a row are the empty authorization field: post adds no such header by itself.
    EXPECT_EQ(reply->body, "application/x-www-form-urlencoded||a=1&b=two");
    const auto events = trace.eventsNamed("http");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["method"], "POST");
}

TEST_F(HttpTest, PostHeaderLinesAreSentButNeverTracedAndCannotSmuggleLines) {
    std::optional<HttpResponse> sent, smuggled;
    http.post(loopback.url("/echo"), "m=hi", "application/x-www-form-urlencoded", {"Authorization: Bearer s3cret"},
              [&](const HttpResponse& r) { sent = r; });
    // The carriage return and line feed would end this header and begin a second one. The request
    // has to fail as a whole, but its callback still runs, with ok false.
    http.post(loopback.url("/echo"), "m=hi", "text/plain", {"Authorization: Bearer x\r\nX-Evil: 1"},
              [&](const HttpResponse& r) { smuggled = r; });
    http.deliverFinished();
    ASSERT_TRUE(sent && smuggled);
    EXPECT_TRUE(sent->ok);
    EXPECT_EQ(sent->body, "application/x-www-form-urlencoded|Bearer s3cret|m=hi");
    EXPECT_FALSE(smuggled->ok);
    // Whole events are dumped to text, so the secret is looked for in every field and not only in
    // the url.
    for (const auto& event : trace.events()) EXPECT_EQ(event.dump().find("s3cret"), std::string::npos);
}

TEST_F(HttpTest, CancelledRequestIsNeverDelivered) {
    bool called = false;
    engine::RequestId id = http.get(loopback.url("/slow"), [&](const HttpResponse&) { called = true; });
    bool other = false;
    http.get(loopback.url("/hello"), [&](const HttpResponse&) { other = true; });
    http.cancel(id);
    // Cancelling twice, or cancelling an id that was never given out, changes nothing: the count
    // below falls from 2 to 1 once.
    http.cancel(id);
    http.cancel(987654);
    EXPECT_EQ(http.inFlight(), 1u);
    http.deliverFinished();
    // Outlasts the slow route's 700 ms, so a cancelled reply that was merely late would be
    // delivered by the next call and caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    http.deliverFinished();
    EXPECT_FALSE(called);
    EXPECT_TRUE(other);
}

TEST_F(HttpTest, ReplyOverTheSizeCapFails) {
    std::optional<HttpResponse> reply;
    // The limits are the timeout in milliseconds, then the largest body in bytes. Here 5000 bytes
    // meet a cap of 1000, and the long timeout leaves size as the only reason to fail.
    http.get(loopback.url("/bigChunked"), [&](const HttpResponse& r) { reply = r; }, HttpLimits{10000, 1000});
    http.deliverFinished();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_FALSE(reply->error.empty());
}

TEST_F(HttpTest, DownloadWritesTheFileWhole) {
    const auto dest = dir.path() / "spotad.png";
    std::optional<HttpResponse> reply;
    http.download(loopback.url("/big"), dest, [&](const HttpResponse& r) { reply = r; });
    http.deliverFinished();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok);
    // A download's bytes go to the file, so the reply carries only the outcome.
    EXPECT_TRUE(reply->body.empty());
    EXPECT_EQ(readFile(dest), std::string(5000, 'x'));
    EXPECT_EQ(leftovers(), std::vector<std::string>{"spotad.png"});
}

TEST_F(HttpTest, FailedDownloadKeepsTheOlderFileAndLeavesNoPart) {
    const struct {
        const char* path;
        HttpLimits limits;
    } cases[] = {
        {"/missing", {}},
        {"/big", {2000, 1000}},         // announced length over the cap
        {"/bigChunked", {2000, 1000}},  // no length: stopped while it arrives
        {"/slow", {100, 1000}},
    };
    const auto dest = dir.path() / "spotad.png";
    for (const auto& c : cases) {
        // Written anew for each case, so every failure starts from the same older file. A download
        // that wrote straight into dest would destroy this text before it failed.
        std::ofstream(dest, std::ios::trunc) << "older picture";
        std::optional<HttpResponse> reply;
        http.download(loopback.url(c.path), dest, [&](const HttpResponse& r) { reply = r; }, c.limits);
        http.deliverFinished();
        ASSERT_TRUE(reply) << c.path;
        EXPECT_FALSE(reply->ok) << c.path;
        EXPECT_EQ(readFile(dest), "older picture") << c.path;
        EXPECT_EQ(leftovers(), std::vector<std::string>{"spotad.png"}) << c.path;
    }

    // Without an older file, nothing at all is left behind.
    std::filesystem::remove(dest);
    // An empty callback is allowed: the request still runs and deliverFinished has nothing to
    // call.
    http.download(loopback.url("/bigChunked"), dest, {}, HttpLimits{10000, 1000});
    http.deliverFinished();
    EXPECT_TRUE(leftovers().empty());
    // A directory that does not exist fails cleanly too.
    std::optional<HttpResponse> reply;
    // The missing directory is not created; the failure arrives through the callback like a
    // network error.
    http.download(loopback.url("/hello"), dir.path() / "none" / "x.png", [&](const HttpResponse& r) { reply = r; });
    http.deliverFinished();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
}

TEST(UrlHelpers, OnlyAbsoluteWebAddressesPass) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.org/", true},
        {"https://example.org/share?text=a%20b", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"//example.org/", false},
        {"/relative/path", false},
        {"http://", false},
        {"https:///path", false},
        {"http://exa mple.org/", false},
        {"http://example.org/\nHost: evil", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::isWebUrl(c.url), c.web) << c.url;
}

TEST(UrlHelpers, EncodingKeepsOnlyUnreservedCharacters) {
    // Everything except letters, digits and - _ . ~ becomes a percent sign and two upper-case hex
    // digits, so a space turns into %20 and not a plus sign.
    EXPECT_EQ(engine::urlEncode("I scored 1,200 points!"), "I%20scored%201%2C200%20points%21");
    EXPECT_EQ(engine::urlEncode("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(engine::urlEncode("x=1&y=2/3?#"), "x%3D1%26y%3D2%2F3%3F%23");
    // Encoding works on bytes, not characters: one two-byte UTF-8 character gives two escapes.
    EXPECT_EQ(engine::urlEncode("\xc3\xa9"), "%C3%A9");
    EXPECT_EQ(engine::urlEncode(""), "");
}

}  // namespace
