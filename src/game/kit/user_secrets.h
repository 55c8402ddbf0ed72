#pragma once
// The user's own secrets (the social network's access token, the advert client's
// signature): never in the repository or the settings file's history, never logged or
// shown. Each comes from an environment variable, which wins, or from a member of the
// user's secrets file: $XDG_CONFIG_HOME/brimble/secrets.json, else
// ~/.config/brimble/secrets.json.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace game {

struct GameContext;

// Empty when neither directory is known.
std::filesystem::path defaultUserSecretsFile();
// The context's secrets file (tests set one), else the default.
std::filesystem::path userSecretsFileOf(const GameContext& ctx);

using SecretCheck = std::function<bool(const std::string&)>;

// The variable's value when it is set, else the file's string member; nothing when the one
// that decides is absent, damaged or refused by `usable`.
std::optional<std::string> readUserSecret(const std::filesystem::path& secretsFile, const char* member,
                                          const char* variable, const SecretCheck& usable);

}  // namespace game
