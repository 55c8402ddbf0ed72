#pragma once
// One HTTP transfer with libcurl, run to its end on the calling thread: TLS verified,
// http and https only (redirects too), bounded in time and in size.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;         // POST
    std::string contentType;  // POST
    std::vector<std::string> headers;  // extra "Name: value" lines; may hold credentials
    std::optional<std::filesystem::path> dest;  // a download
    HttpLimits limits;
};

// `abort` is polled while the transfer runs; when it turns true the transfer stops and fails.
HttpResponse runTransfer(const HttpRequest& request, const std::atomic<bool>& abort);

}  // namespace engine
