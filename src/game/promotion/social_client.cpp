/*
 * Sends form-encoded posts to a graph address with a token taken from the user's own secrets. A
 * login must come first: without contacting the network, it stores the listener and reads the
 * token that later requests use. A request that cannot be sent is reported to that same listener
 * as an error on a later step, so a caller handles refusals and network failures in one place.
 */
#include "game/promotion/social_client.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/kit/game_context.h"
#include "game/kit/user_secrets.h"
#include "engine/base/url.h"
#include "engine/base/timers.h"
#include "engine/base/trace.h"
#include "engine/net/http.h"

namespace game {
namespace {

constexpr int kRequestTimeoutMs = 15000;
constexpr std::size_t kLargestReply = 256 * 1024;

// A token goes into a header line: anything outside visible ASCII could split it.
bool isUsableToken(const std::string& token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// The IPv6 form keeps its brackets because graphAddress cuts such a host just after the ']'.
bool isLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// The map is walked in key order, so name "A" and link "B" give "link=B&name=A".
std::string formEncode(const SocialParams& params) {
    std::string body;
    for (const auto& [key, value] : params) {
        if (!body.empty()) body += '&';
        body += engine::urlEncode(key) + "=" + engine::urlEncode(value);
    }
    return body;
}

}  // namespace

SocialClient::SocialClient(engine::Engine& engine, std::string graphUrl, std::filesystem::path secretsFile)
    : engine_(engine), graphUrl_(std::move(graphUrl)), secretsFile_(std::move(secretsFile)) {}

std::optional<std::string> SocialClient::readAccessToken(const std::filesystem::path& secretsFile) {
    return readUserSecret(secretsFile, kSocialTokenMember, kSocialTokenVariable, isUsableToken);
}

std::optional<std::string> SocialClient::graphAddress(const std::string& graphUrl, const std::string& path) {
    static const std::string kHttps = "https://", kHttp = "http://";
    std::size_t authorityStart;
    // Searching backwards from position 0 can match only at the start, which makes this a
    // case-sensitive prefix test.
    bool secure = graphUrl.rfind(kHttps, 0) == 0;
    if (secure) {
        authorityStart = kHttps.size();
    } else if (graphUrl.rfind(kHttp, 0) == 0) {
        authorityStart = kHttp.size();
    } else {
        return std::nullopt;
    }
    std::size_t authorityEnd = graphUrl.find_first_of("/?#", authorityStart);
    std::string authority = graphUrl.substr(authorityStart, authorityEnd - authorityStart);
    // Text before an '@' is user information, not the host. Without this check "localhost:x@other"
    // would be cut to "localhost" below and pass as this machine.
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    if (!secure) {
        // Plain http would expose the token; it is allowed only to this machine (tests, proxies).
        std::string host = authority;
        if (host.front() == '[') {
            // Without a closing ']' find gives npos, and npos + 1 wraps to 0: the host becomes
            // empty and is refused.
            host = host.substr(0, host.find(']') + 1);
        } else {
            host = host.substr(0, host.find(':'));
        }
        if (!isLoopbackHost(host)) return std::nullopt;
    }
    // A '?' or '#' straight after the authority is refused, since the path appended below would
    // land in the query or fragment.
    if (authorityEnd != std::string::npos && graphUrl[authorityEnd] != '/') return std::nullopt;
    std::string base = graphUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string relative = path;
    while (!relative.empty() && relative.front() == '/') relative.erase(relative.begin());
    // A base ending in "/v1/" and the path "/me/feed" join as "/v1/me/feed", with one slash
    // between them.
    return base + "/" + relative;
}

void SocialClient::reportLater(SocialListener listener, SocialEvent event) {
    if (!listener) return;
    // Delivered on the next step, as a network client's answer would be.
    engine_.timers().start(0, [listener = std::move(listener), event = std::move(event)](engine::TimerEvent&) {
        listener(event);
    });
}

void SocialClient::login(const std::string& appId, SocialListener listener,
                         const std::vector<std::string>& permissions) {
    engine_.trace().emit("social", {{"op", "login"},
                                    {"path", nullptr},
                                    {"params", {{"appId", appId}, {"permissions", permissions}}}});
    listener_ = std::move(listener);
    // Read afresh at each login, so a changed secret takes effect then, and a missing one clears
    // the token of an earlier login.
    token_ = readAccessToken(secretsFile_);
    reportLater(listener_, {.kind = SocialEvent::Kind::login, .isError = !token_.has_value(), .response = {}});
}

void SocialClient::request(const std::string& path, const std::string& method, const SocialParams& params) {
    engine_.trace().emit("social", {{"op", "request"}, {"path", path}, {"method", method}, {"params", params}});
    // A copy, so a login made before the reply arrives does not change who receives it.
    SocialListener listener = listener_;
    auto address = graphAddress(graphUrl_, path);
    if (!token_ || method != "POST" || !address) {
        reportLater(std::move(listener), {.kind = SocialEvent::Kind::request, .isError = true, .response = {}});
        return;
    }
    // The token and the address were both checked above, so dereferencing them is valid. The reply
    // handler does not capture the client and can run after it has been destroyed.
    engine_.http().post(
        *address, formEncode(params), "application/x-www-form-urlencoded", {"Authorization: Bearer " + *token_},
        [listener = std::move(listener)](const engine::HttpResponse& reply) {
            if (listener) listener({.kind = SocialEvent::Kind::request, .isError = !reply.ok, .response = reply.body});
        },
        engine::HttpLimits{.timeoutMs = kRequestTimeoutMs, .maxBytes = kLargestReply});
}

SocialClient& socialClient(GameContext& ctx) {
    if (!ctx.social) {
        // Shared ownership lets share::facebook give its listener a weak reference, which avoids a
        // cycle with the client that stores it.
        ctx.social = std::make_shared<SocialClient>(ctx.engine, ctx.links.socialGraphUrl, userSecretsFileOf(ctx));
    }
    return *ctx.social;
}

}  // namespace game
