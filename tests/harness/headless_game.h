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
#include "game/shell/application.h"
#include "game/shell/game_context.h"

namespace harness {

// A fresh directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A loopback port that nothing listens on: connections to it are refused at once.
int closedLoopbackPort();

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
};

struct ProcessResult {
    int exitCode = -1;  // the exit status, or 128 + signal
    std::string out, err;
};

// Runs the real binary with `args` (no shell), feeding it `stdinText`. The asset
// directory of the build is passed in the environment; `env` adds or overrides variables.
ProcessResult runBrimble(const std::vector<std::string>& args, const std::string& stdinText = "",
                         const std::vector<std::pair<std::string, std::string>>& env = {});

std::string readFile(const std::filesystem::path& file);
// The names of the entries in `dir`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& dir);

}  // namespace harness
