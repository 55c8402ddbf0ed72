/*
 * Turns a command line into one run of the game and its exit code. The process functions at the
 * end choose a headless script or a window, and both build an Application, start it once and then
 * run it. The constructor loads the link settings, builds the engine and then the context that
 * refers to it, and the destructor takes these down in reverse. Failures mostly travel as
 * exceptions up to runApplication, which turns each kind into its own code.
 */
#include "game/shell/application.h"

#include <SDL.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/window_size.h"
#include "game/shell/scene_catalogue.h"
#include "game/shell/startup.h"

namespace game {

namespace {

template <typename T>
nlohmann::json orNull(const std::optional<T>& value) {
    // Both branches are made json because the conditional needs one common type. An empty optional
    // becomes null, so its key still appears in the state.
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

engine::EngineOptions engineOptions(const ApplicationOptions& o) {
    engine::EngineOptions e;
    e.headless = o.headless;
    // Assigned only when given, so that an empty option leaves the engine's own default directory
    // in place.
    if (!o.assetDir.empty()) e.assetDir = o.assetDir;
    e.documentsDir = o.dataDir;
    e.tempDir = o.tempDir;
    e.seed = o.seed;
    e.tracePath = o.traceFile;
    e.scale = o.scale;
    e.window = o.window;
    return e;
}

}  // namespace

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    std::filesystem::path settingsFile =
        options_.settingsFile.empty() ? defaultLinkSettingsFile() : options_.settingsFile;
    std::string why;
    // The settings are read before the engine is built, so a bad file ends the run before an
    // engine exists.
    std::optional<LinkSettings> links = loadLinkSettings(settingsFile, &why);
    if (!links) throw StartupError(why);
    try {
        engine_ = std::make_unique<engine::Engine>(engineOptions(options_));
    } catch (const engine::AssetError&) {
        // Passed on unchanged so that runApplication can answer with 3; the handler below turns
        // other runtime errors into StartupError, which gives 2.
        throw;
    } catch (const std::runtime_error& e) {  // e.g. a trace file that cannot be written
        throw StartupError(e.what());
    }
    ctx_ = std::make_unique<GameContext>(*engine_);
    ctx_->links = std::move(*links);
    // The callback keeps `this` and reads ctx_ whenever the engine asks for the state, so it is
    // installed only once the context exists.
    engine_->setStateProvider([this](nlohmann::json& state) { state["session"] = sessionState(); });
}

Application::~Application() {
    // The scenes use the context, and the context holds display objects and service
    // clients that use the engine: scenes first, then the context, then the engine.
    if (engine_) engine_->scenes().clear();
    ctx_.reset();
    engine_.reset();
}

void Application::start(const std::string& firstScene) {
    // The argument wins, then the scene option, then kFirstScene: start() with the option
    // "balance_help" opens balance_help, while start("balance_menu") ignores the option.
    std::string scene = !firstScene.empty() ? firstScene : !options_.scene.empty() ? options_.scene : kFirstScene;
    // Must come before the check below, which would otherwise refuse a scene that is merely not
    // registered yet.
    registerAllScenes(*ctx_);
    if (!engine_->scenes().isRegistered(scene)) throw StartupError("unknown scene \"" + scene + "\"");
    startUp(*ctx_, scene);
}

std::optional<engine::ScriptError> Application::runScript(const std::vector<engine::ScriptCommand>& commands) {
    return engine::runScript(*engine_, commands);
}

int Application::run() { return engine::runWindowLoop(*engine_, options_.window); }

nlohmann::json Application::sessionState() const {
    const SessionState& s = ctx_->session;
    nlohmann::json j;
    j["font"] = s.font;
    j["internet"] = orNull(s.internet);
    j["loadGame"] = s.loadGame;
    j["buttonActive"] = s.buttonActive;
    j["currentLevel"] = s.currentLevel;
    j["gameMode"] = orNull(s.gameMode);
    j["mainLevel"] = orNull(s.mainLevel);
    j["seconds"] = s.seconds;
    j["minutes"] = s.minutes;
    j["savedObjects"] = s.savedObjects;
    j["soundMute"] = s.soundMute;
    j["musicMute"] = s.musicMute;
    j["backgroundMusicChannel"] = orNull(s.backgroundMusicChannel);
    j["rateUsSession"] = orNull(s.rateUsSession);
    j["continuous3LevelCompletes"] = orNull(s.continuous3LevelCompletes);
    j["popUpFlag"] = orNull(s.popUpFlag);
    j["displayBanner"] = s.displayBanner;
    j["spotadFlag"] = s.spotadFlag;
    j["adgenerated"] = s.adgenerated;
    // Three answers: null when no image is held, true while the held one is still in place, false
    // once it was removed but the handle remains.
    j["spotImage"] = s.spotImage ? nlohmann::json(!s.spotImage->isRemoved()) : nlohmann::json(nullptr);
    j["spotadUrl"] = orNull(s.spotadUrl);
    j["soundsLoaded"] = s.soundsLoaded;
    // The sound handles, by the file each one holds.
    const SoundHandles& h = s.sounds;
    const std::pair<const char*, engine::SoundId> sounds[] = {
        {"bgBackgroundSound", h.bgBackgroundSound}, {"bgTapSound", h.bgTapSound},
        {"collisionSound", h.collisionSound},       {"levelCompleteSound", h.levelCompleteSound},
        {"levelFailedSound", h.levelFailedSound},   {"highScoreSound", h.highScoreSound},
        {"starSound", h.starSound},                 {"timerSound", h.timerSound},
        {"explosionSound", h.explosionSound},       {"shapeRemoveSound", h.shapeRemoveSound},
    };
    for (const auto& [name, id] : sounds) {
        // Writes the file rather than the numeric id; a handle still at kNoSound has no file to
        // ask for and becomes null.
        j[name] = id == engine::kNoSound ? nlohmann::json(nullptr) : nlohmann::json(engine_->audio().fileOf(id));
    }
    return j;
}

// ---- the process ----

namespace {

struct ScriptText {
    std::string text;
    std::string name;
};

// Reads the whole source into memory, "-" being standard input. Nothing comes back only when a
// file cannot be opened; an empty source gives an empty text, because str() still works after the
// insertion found no characters.
std::optional<ScriptText> readScript(const std::string& source) {
    if (source == "-") {
        std::stringstream all;
        all << std::cin.rdbuf();
        return ScriptText{all.str(), "standard input"};
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream all;
    all << in.rdbuf();
    return ScriptText{all.str(), source};
}

// The window's first size, fitted to the screen's usable area.
engine::WindowSize windowSize() {
    SDL_Rect usable{0, 0, 0, 0};
    // When the first display cannot report its bounds, zeros go in and fittedWindowSize settles
    // the size.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return engine::fittedWindowSize(0, 0);
    return engine::fittedWindowSize(usable.w, usable.h);
}

// A value missing from the command line leaves the default of ApplicationOptions. The window is
// not set here; runWindow adds it once it has one.
ApplicationOptions optionsFrom(const engine::CommandLine& cl) {
    ApplicationOptions o;
    o.headless = cl.headless;
    if (cl.scene) o.scene = *cl.scene;
    if (cl.dataDir) o.dataDir = *cl.dataDir;
    if (cl.tempDir) o.tempDir = *cl.tempDir;
    if (cl.settings) o.settingsFile = *cl.settings;
    o.traceFile = cl.trace;
    o.seed = cl.seed;
    o.scale = cl.scale;
    return o;
}

int runHeadless(const engine::CommandLine& cl) {
    // The whole script is checked before anything runs: a typo on line 40 costs no game.
    std::vector<engine::ScriptCommand> commands;
    // Without a script the command list stays empty, and the game is still started.
    if (cl.script) {
        auto script = readScript(*cl.script);
        if (!script) {
            std::cerr << "brimble: cannot read the script " << *cl.script << '\n';
            return 2;
        }
        std::istringstream in(script->text);
        std::optional<engine::ScriptError> error;
        commands = engine::parseScript(in, error);
        if (error) {
            std::cerr << error->line << ": " << error->reason << '\n';
            return 2;
        }
    }
    Application app(optionsFrom(cl));
    app.start();
    // An error here comes from running a command, after the game has started, and ends in the same
    // code 2 as a script that does not parse.
    if (auto error = app.runScript(commands)) {
        std::cerr << error->line << ": " << error->reason << '\n';
        return 2;
    }
    return 0;
}

int runWindow(const engine::CommandLine& cl) {
    // Video must be up before windowSize asks for the display's bounds.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "brimble: cannot open a window: " << SDL_GetError() << '\n';
        return 1;
    }
    const engine::WindowSize size = windowSize();
    SDL_Window* window = SDL_CreateWindow("Brimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::cerr << "brimble: cannot open a window: " << SDL_GetError() << '\n';
        SDL_Quit();
        return 1;
    }
    int code = 0;
    // The Application lives inside this block so that its engine is gone before the window it was
    // given is destroyed. That holds for an exception too: unwinding destroys the Application
    // before the handler runs.
    try {
        ApplicationOptions options = optionsFrom(cl);
        options.window = window;
        Application app(options);
        app.start();
        code = app.run();
    } catch (...) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        // Only the window and SDL are cleaned up here; the exception goes on to runApplication,
        // which prints it and picks the code.
        throw;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace

int runApplication(int argc, char** argv) {
    engine::CommandLine cl;
    try {
        cl = engine::parseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "brimble: " << e.what() << "\n\n" << engine::usage();
        return 2;
    }
    // Answered before the option checks, so --help together with --script prints the usage and
    // gives 0 even without --headless.
    if (cl.help) {
        std::cout << engine::usage();
        return 0;
    }
    if (!cl.headless && cl.script) {
        std::cerr << "brimble: --script runs only with --headless\n";
        return 2;
    }
    try {
        // The specific handlers stand before std::exception, which would otherwise take their
        // errors and answer 1 for all of them.
        return cl.headless ? runHeadless(cl) : runWindow(cl);
    } catch (const engine::AssetError& e) {
        std::cerr << "brimble: " << e.what() << '\n';
        return 3;
    } catch (const StartupError& e) {
        std::cerr << "brimble: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "brimble: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace game
