/*
 * Finds the secrets file and reads one secret, from the environment first and then from the file.
 * Whichever source supplies the value, it must pass the caller's check before it is returned.
 */
#include "game/kit/user_secrets.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/storage.h"
#include "game/kit/game_context.h"
#include "game/storage/file_limits.h"

namespace game {

std::filesystem::path defaultUserSecretsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset, so the search moves on to HOME.
    if (config && *config) return std::filesystem::path(config) / "brimble" / "secrets.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".config" / "brimble" / "secrets.json";
    return {};
}

std::filesystem::path userSecretsFileOf(const GameContext& ctx) {
    return ctx.userSecretsFile.empty() ? defaultUserSecretsFile() : ctx.userSecretsFile;
}

std::optional<std::string> readUserSecret(const std::filesystem::path& secretsFile, const char* member,
                                          const char* variable, const SecretCheck& usable) {
    auto accepted = [&](std::string value) -> std::optional<std::string> {
        if (!usable(value)) return std::nullopt;
        return value;
    };
    // A set variable decides alone: if its value is refused, the file is not tried.
    if (const char* fromEnvironment = std::getenv(variable); fromEnvironment && *fromEnvironment) {
        return accepted(fromEnvironment);
    }
    if (secretsFile.empty()) return std::nullopt;
    auto text = engine::Storage::readFile(secretsFile, kSettingsFileLimit);
    if (!text) return std::nullopt;
    // With exceptions off, broken JSON gives a discarded value, which is no object and so fails
    // the next test.
    auto secrets = nlohmann::json::parse(*text, nullptr, false);
    if (!secrets.is_object()) return std::nullopt;
    auto it = secrets.find(member);
    if (it == secrets.end() || !it->is_string()) return std::nullopt;
    return accepted(it->get<std::string>());
}

}  // namespace game
