#pragma once
// One HTTP transfer with libcurl, run to its end on the calling thread: TLS verified,
// http and https only (redirects too), bounded in time and in size.
#include <atomic>

#include "engine/net/http_types.h"

namespace engine {

// `abort` is polled while the transfer runs; when it turns true the transfer stops and fails.
HttpResponse runTransfer(const HttpRequest& request, const std::atomic<bool>& abort);

}  // namespace engine
