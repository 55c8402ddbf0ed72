/*
 * Turns one GET of the probe page into 1 or 0 and stores it in the session before the caller's
 * continuation runs. checkInternet supplies the storing callback, probeConnection picks the
 * blocking or the delivered path, and both paths share the limit from probeTimeoutMs.
 */
#include "game/kit/connectivity.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/url.h"
#include "engine/core/engine.h"

namespace game::commonFunctions {
namespace {

constexpr int kDefaultProbeTimeoutMs = 3000;
constexpr int kLongestProbeTimeoutMs = 5000;  // a check on resume waits for it: keep it short

}  // namespace

int probeTimeoutMs(const LinkSettings& links) {
    // Zero or less counts as unset: 0 gives 3000, while 8000 is cut to 5000.
    int timeoutMs = links.connectivityTimeoutMs > 0 ? links.connectivityTimeoutMs : kDefaultProbeTimeoutMs;
    return std::min(timeoutMs, kLongestProbeTimeoutMs);
}

void probeConnection(engine::Http& http, const LinkSettings& links, bool wait, std::function<void(int)> answer) {
    const std::string& probe = links.connectivityProbeUrl;
    // An address that is no web URL answers 0 without a request, even when `wait` is false, so
    // `answer` may run before this returns.
    if (!engine::isWebUrl(probe)) {
        answer(0);
        return;
    }
    const int timeoutMs = probeTimeoutMs(links);
    if (wait) {
        answer(http.getBlocking(probe, timeoutMs).has_value() ? 1 : 0);
        return;
    }
    engine::HttpLimits limits;
    limits.timeoutMs = timeoutMs;
    http.get(probe, [answer = std::move(answer)](const engine::HttpResponse& reply) { answer(reply.ok ? 1 : 0); },
             limits);
}

void checkInternet(GameContext& ctx, std::function<void()> then) {
    probeConnection(ctx.engine.http(), ctx.links, ctx.connectivityCheckWaits, [&ctx, then = std::move(then)](int internet) {
        ctx.session.internet = internet;
        if (then) then();
    });
}

}  // namespace game::commonFunctions
