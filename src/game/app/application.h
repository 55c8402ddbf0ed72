#pragma once
// The application: the command line, the engine, the game context and start-up, then the
// headless script or the window loop. The test harness boots the whole game in-process
// through the same class, so a test runs exactly what the binary runs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/script.h"
#include "engine/base/json_writer.h"
#include "engine/ui/ui.h"
#include "game/kit/game_context.h"

struct SDL_Window;

namespace engine {
class Renderer;
}

namespace game {

struct ApplicationOptions {
    bool headless = true;
    std::string scene;                    // empty: the menu, kMenuScene
    std::filesystem::path assetDir;       // empty: engine::Assets::defaultDirectory(kAppName)
    std::filesystem::path dataDir;        // empty: the user's data directory for the game
    std::filesystem::path tempDir;        // empty: a per-user temporary directory
    std::filesystem::path settingsFile;   // empty: defaultLinkSettingsFile()
    std::optional<std::filesystem::path> traceFile;
    std::optional<std::uint64_t> seed;    // unset: from the wall clock
    std::uint64_t randomDrawsSkipped = 0; // random numbers passed over after the seed
    float scale = 1;                      // headless output pixels per content unit
    SDL_Window* window = nullptr;         // window mode: where to draw
    engine::Renderer* sharedRenderer = nullptr;  // window mode: another game's renderer of that window
    // A replay: the network's answers come from the recording, no address is opened (only
    // traced), and its connectivity check waits (or not) as the recorded one did; unset:
    // as this mode does.
    bool networkFromRecording = false;
    std::optional<bool> connectivityCheckWaits;
    // The daily challenge's day (a replay's recorded one); unset: the start's.
    std::optional<std::string> dailyDay;
    std::optional<std::string> packLevel;  // "ID:N": the first scene plays level N of pack ID
};

// A start-up failure the player caused (a bad settings file, an unknown scene): a message,
// exit code 2.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Application {
public:
    // Reads the link settings and builds the engine and the context; throws StartupError.
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    GameContext& ctx() { return *ctx_; }
    engine::Engine& engine() { return *engine_; }
    engine::Ui& ui() { return *ui_; }
    const ApplicationOptions& options() const { return options_; }
    // The assets' folder (the built-in and installed levels are beside it).
    std::filesystem::path assetDirectory() const;

    // Registers every scene, runs start-up and opens `firstScene` (empty: the scene of the
    // options, else the menu). Throws StartupError when that scene is not registered.
    void start(const std::string& firstScene = "");
    // Headless: runs script commands on the virtual clock.
    std::optional<engine::ScriptError> runScript(const std::vector<engine::ScriptCommand>& commands);
    // Window mode: the event loop until the window closes (or, with `replay`, until the
    // recording has played or Escape stops it); the exit code.
    int run(engine::ScriptPlayer* replay = nullptr);

    // Writes the `session` section of the state dump.
    void sessionState(engine::JsonWriter& out) const;

private:
    ApplicationOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Ui> ui_;
    std::unique_ptr<GameContext> ctx_;
};

}  // namespace game
