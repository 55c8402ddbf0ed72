#pragma once
// The interstitial advert client. The game only starts it and shows adverts at named
// locations; it never caches and ignores every event. Without a configured client the
// substitute is used: it does nothing and reports success.
#include <functional>
#include <memory>
#include <string>

namespace game {

struct GameContext;

class AdvertClient {
public:
    using Listener = std::function<void(const std::string& event)>;
    virtual ~AdvertClient() = default;
    virtual bool start(const std::string& appId, const std::string& signature, Listener listener) = 0;
    virtual bool show(const std::string& location) = 0;
    virtual bool cache(const std::string& location) = 0;
};

class SubstituteAdvertClient final : public AdvertClient {
public:
    bool start(const std::string&, const std::string&, Listener) override { return true; }
    bool show(const std::string&) override { return true; }
    bool cache(const std::string&) override { return true; }
};

// The context's client, putting the substitute in place when none is configured.
AdvertClient& advertClient(GameContext& ctx);

}  // namespace game
