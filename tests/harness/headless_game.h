#pragma once
// Shared fixtures: boot the whole game in-process, headless, on the virtual clock, in a
// fresh temporary directory; or run the real binary. Every test starts from nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/app/application.h"
#include "game/kit/game_context.h"
#include "harness/loopback_server.h"
#include "harness/temp_dir.h"

namespace game {
class SessionRecording;
}

namespace harness {

// Writes a link settings file whose every address points to `baseUrl` (default: a closed
// loopback port), so that no test reaches the outside network. Returns the file.
std::filesystem::path writeTestSettings(const std::filesystem::path& file, const std::string& baseUrl = "");

// Every member has an initializer, so designated initializers may name any subset
// (`Options{.scene = "balance_help"}`) without warnings.
struct HeadlessGameOptions {
    std::uint64_t seed = 1;
    std::string scene{};                   // empty: "balance_menu"
    std::filesystem::path dataDir{};       // empty: a fresh temporary directory
    std::filesystem::path tempDir{};       // empty: a fresh temporary directory
    std::filesystem::path settingsFile{};  // empty: every address on a closed loopback port
    std::filesystem::path recordFile{};    // set: the session is recorded there, as --record does
};

class HeadlessGame {
public:
    using Options = HeadlessGameOptions;

    // Boots the whole game in-process, headless, the way the binary does.
    HeadlessGame() : HeadlessGame(Options{}) {}
    explicit HeadlessGame(Options options);
    ~HeadlessGame();

    game::GameContext& ctx();
    engine::Engine& engine();
    engine::Ui& ui();  // the alerts and the focus ring
    game::Application& app();

    // Script commands, one a line, as the binary's --script takes them; a script error
    // is an ADD_FAILURE with its line and reason.
    void run(const std::string& scriptText);
    void wait(double ms);
    void tap(float x, float y);
    void drag(float x1, float y1, float x2, float y2, double ms);

    // With Options::recordFile: ends the recording with the digest of the state now (the
    // destructor does it otherwise); the game goes on unrecorded.
    void finishRecording();

    nlohmann::json state();  // the state dump
    std::vector<nlohmann::json> trace(const std::string& event = "");  // all, or of one event
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& tempDir() const { return tempDir_; }

    // The first visible object of the state dump showing `image` (or whose text is
    // `text`); null when there is none. Handy for finding where to tap.
    nlohmann::json findObject(const std::string& image) const;
    nlohmann::json findText(const std::string& text) const;

private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_, tempDir_;
    std::unique_ptr<game::Application> app_;
    std::unique_ptr<game::SessionRecording> recording_;
};

struct ProcessResult {
    int exitCode = -1;  // the exit status, or 128 + signal
    std::string out, err;
};

// Runs the real binary with `args` (no shell), feeding it `stdinText`. The asset
// directory of the build is passed in the environment; `env` adds or overrides variables.
ProcessResult runBrimble(const std::vector<std::string>& args, const std::string& stdinText = "",
                         const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace harness
