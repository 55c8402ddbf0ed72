#pragma once
// A real HTTP server on 127.0.0.1, on a port of its own choosing, with its routes set before
// it starts listening. It serves on a thread of its own until it goes.
#include <httplib.h>

#include <functional>
#include <string>
#include <thread>

namespace harness {

// A loopback port that nothing listens on: connections to it are refused at once.
int closedLoopbackPort();

class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const;  // "http://127.0.0.1:PORT" + path

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace harness
