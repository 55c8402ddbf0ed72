// HTTPS keeps certificate checks on: a loopback server with a certificate nobody vouches
// for is refused before a request is sent, although the server itself answers.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/net/http.h"
#include "engine/base/trace.h"
#include "harness/temp_dir.h"

namespace {

using engine::Http;
using engine::HttpResponse;

// A self-signed certificate for 127.0.0.1, made by the openssl tool (ca-certificates
// depends on it, and scripts/setup.sh installs it).
bool makeSelfSignedCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                                " -addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() + "' -out '" +
                                cert.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class SelfSignedServer {
public:
    SelfSignedServer(const std::filesystem::path& cert, const std::filesystem::path& key)
        : server(cert.c_str(), key.c_str()) {
        server.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content("hello there", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SelfSignedServer() {
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }

    httplib::SSLServer server;
    std::atomic<int> requests{0};
    int port = 0;
    std::thread thread;
};

TEST(Https, CertificateNobodyVouchesForIsRefusedBeforeAnyRequest) {
    harness::TempDir dir;
    const auto cert = dir.path() / "cert.pem";
    const auto key = dir.path() / "key.pem";
    ASSERT_TRUE(makeSelfSignedCertificate(cert, key)) << "the openssl tool is needed (scripts/setup.sh)";
    SelfSignedServer server(cert, key);
    ASSERT_TRUE(server.server.is_valid());

    // The server works for a client that skips the check...
    httplib::SSLClient unchecked("127.0.0.1", server.port);
    unchecked.enable_server_certificate_verification(false);
    auto direct = unchecked.Get("/hello");
    ASSERT_TRUE(direct) << "the loopback TLS server does not answer";
    EXPECT_EQ(direct->body, "hello there");
    EXPECT_EQ(server.requests.load(), 1);

    // ...and the game's client, which checks, refuses it both ways.
    engine::Trace trace;
    Http http{true, trace};
    EXPECT_EQ(http.getBlocking(server.url("/hello"), 5000), std::nullopt);
    std::optional<HttpResponse> reply;
    http.get(server.url("/hello"), [&](const HttpResponse& r) { reply = r; });
    http.deliverFinished();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_TRUE(reply->body.empty());
    EXPECT_NE(reply->error.find("certificate"), std::string::npos) << reply->error;
    EXPECT_EQ(server.requests.load(), 1) << "no request got past the handshake";
}

}  // namespace
