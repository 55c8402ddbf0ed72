#pragma once
// What the network's parts hand each other: a request, its reply, its limits, and an
// answer as a recording keeps it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using RequestId = std::uint64_t;

struct HttpResponse {
    bool ok = false;      // transfer finished with a 2xx status (and, for downloads, the file written)
    long status = 0;
    std::string body;     // empty for downloads
    std::string error;    // why it failed, for diagnostics only
};
using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpLimits {
    int timeoutMs = 10000;
    std::size_t maxBytes = 4 * 1024 * 1024;  // larger replies fail
};

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;         // POST
    std::string contentType;  // POST
    std::vector<std::string> headers;  // extra "Name: value" lines; may hold credentials
    std::optional<std::filesystem::path> dest;  // a download
    HttpLimits limits;
    std::string userAgent;  // the name the request goes by; empty: none said
};

// A request's answer as a recording keeps it: whether the transfer succeeded, the status,
// and the bytes that came (the body, or a download's file).
struct NetworkAnswer {
    RequestId order = 0;  // the request's order number in the session, from 1
    bool ok = false;
    long status = 0;
    std::string bytes;
};

}  // namespace engine
