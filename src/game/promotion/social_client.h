#pragma once
// The social-network client: a login that succeeds only when the user's own settings hold
// an access token, and graph requests sent as an HTTPS POST with form-encoded parameters
// and the token as a bearer header. Both report to the login's listener on the game's
// loop. The token is the user's own secret (user_secrets.h): the environment variable
// BRIMBLE_SOCIAL_TOKEN, else the secrets file's member "socialAccessToken". It is never
// logged, shown, traced or written anywhere by the game.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

struct GameContext;

inline constexpr const char* kSocialTokenMember = "socialAccessToken";
inline constexpr const char* kSocialTokenVariable = "BRIMBLE_SOCIAL_TOKEN";

struct SocialEvent {
    enum class Kind { login, request };
    Kind kind = Kind::login;
    bool isError = false;
    std::string response;  // a request's reply body
};
using SocialListener = std::function<void(const SocialEvent&)>;
using SocialParams = std::map<std::string, std::string>;

class SocialClient {
public:
    SocialClient(engine::Engine& engine, std::string graphUrl, std::filesystem::path secretsFile);

    void login(const std::string& appId, SocialListener listener, const std::vector<std::string>& permissions);
    // `path` is relative to the graph address ("me/feed"); only "POST" is supported.
    void request(const std::string& path, const std::string& method, const SocialParams& params);

    bool loggedIn() const { return token_.has_value(); }

    // The token from the environment or the secrets file; nothing when absent or unusable.
    static std::optional<std::string> readAccessToken(const std::filesystem::path& secretsFile);
    // The full address of a graph path, or nothing when the graph address may not carry
    // the token (only https, or http to this machine).
    static std::optional<std::string> graphAddress(const std::string& graphUrl, const std::string& path);

private:
    engine::Engine& engine_;
    std::string graphUrl_;
    std::filesystem::path secretsFile_;
    std::optional<std::string> token_;
    SocialListener listener_;

    void reportLater(SocialListener listener, SocialEvent event);
};

// The context's client, made from its settings when none is set.
SocialClient& socialClient(GameContext& ctx);

}  // namespace game
