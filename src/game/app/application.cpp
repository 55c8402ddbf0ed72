/*
 * Turns the application options into a running game. The constructor loads the link settings, then
 * makes the engine, the levels, the ui and the context, each needing what came before; start picks
 * the first scene, registers the scenes, installs the input handlers and runs start-up. After that
 * either runScript or run drives the engine. Failures the player can mend come out as
 * StartupError, while asset errors keep their own type.
 */
#include "game/app/application.h"

#include "game/endless/daily_date.h"
#include "engine/base/json_writer.h"
#include "engine/base/random.h"
#include "game/app/pack_drop.h"
#include "game/app/pack_levels.h"
#include "game/app/scene_catalogue.h"
#include "game/app/startup.h"
#include "game/app_name.h"
#include "game/keys/focus_keys.h"
#include "game/keys/keyboard.h"
#include "game/keys/window_focus.h"
#include "game/kit/navigation.h"
#include "game/levels/built_in_levels.h"
#include "game/content_size.h"
#include "engine/platform/device.h"
#include "engine/desktop/window_loop.h"
#include "engine/net/http.h"
#include "engine/platform/assets.h"

namespace game {

namespace {

engine::EngineOptions engineOptions(const ApplicationOptions& o) {
    engine::EngineOptions e;
    e.headless = o.headless;
    e.appName = kAppName;
    e.userAgent = kAppTitle;
    e.assetDir = o.assetDir;
    e.documentsDir = o.dataDir;
    e.tempDir = o.tempDir;
    e.seed = o.seed;
    e.tracePath = o.traceFile;
    e.contentSize = kContentSize;
    e.scale = o.scale;
    e.window = o.window;
    e.sharedRenderer = o.sharedRenderer;
    return e;
}

}  // namespace

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    // The settings are read before the engine exists, so a bad file ends the start with its reason
    // before an engine is made.
    std::filesystem::path settingsFile =
        options_.settingsFile.empty() ? defaultLinkSettingsFile() : options_.settingsFile;
    std::string why;
    std::optional<LinkSettings> links = loadLinkSettings(settingsFile, &why);
    if (!links) throw StartupError(why);
    try {
        // The order of the handlers matters: an asset error is passed on unchanged by the first,
        // before the second can make a StartupError of it, and the two end in different exit codes
        // (3 and 2).
        engine_ = std::make_unique<engine::Engine>(engineOptions(options_));
    } catch (const engine::AssetError&) {
        throw;
    } catch (const std::runtime_error& e) {  // e.g. a trace file that cannot be written
        throw StartupError(e.what());
    }
    // The draws are passed over before the levels, the ui and the context are made, so anything
    // those draw comes from the sequence after the skip. A count of 0 leaves the generator as the
    // engine made it.
    engine_->random().skip(options_.randomDrawsSkipped);
    // The built-in levels: a missing or broken file stops the start like a missing asset.
    loadBuiltInLevels(levelsDirectoryBeside(assetDirectory()));
    ui_ = std::make_unique<engine::Ui>(*engine_);
    ctx_ = std::make_unique<GameContext>(*engine_, *ui_);
    ctx_->links = std::move(*links);
    if (options_.networkFromRecording) {  // a replay sends nothing out
        engine_->http().replayFromRecording();
        engine_->device().openNothing();
    }
    // Unset leaves the value the context was made with; a set false is still applied, since the
    // test is for presence.
    if (options_.connectivityCheckWaits) ctx_->connectivityCheckWaits = *options_.connectivityCheckWaits;
    // One day for the whole run, so a session that passes midnight keeps its challenge.
    ctx_->dailyDay = options_.dailyDay ? *options_.dailyDay : endless::dateText(endless::today(*ctx_));
    // The context is read when a dump is made, not here, so each dump shows the session as it is
    // at that moment.
    engine_->setStateProvider([this](engine::JsonWriter& state) { sessionState(state.key("session")); });
}

std::filesystem::path Application::assetDirectory() const {
    return options_.assetDir.empty() ? engine::Assets::defaultDirectory(kAppName) : options_.assetDir;
}

Application::~Application() {
    // The scenes use the context, and the context holds display objects and service
    // clients that use the engine: scenes first, then the context, the ui, the engine.
    if (engine_) engine_->scenes().clear();
    ctx_.reset();
    ui_.reset();
    engine_.reset();
}

void Application::start(const std::string& firstScene) {
    // The first name that is not empty wins: the argument, then the options' scene, then the menu.
    std::string scene = !firstScene.empty() ? firstScene : !options_.scene.empty() ? options_.scene : kMenuScene;
    // A pack level outranks the options' scene but not an explicit argument: with packLevel
    // "brimble:3" and a scene option, start() opens the pack level, while start("x") opens "x" and
    // leaves the pack alone.
    if (options_.packLevel && firstScene.empty()) {
        if (auto why = choosePackLevel(*ctx_, *options_.packLevel)) throw StartupError(*why);
        scene = kPackLevelScene;
    }
    // Registration has to come before the check below, which looks the name up among the
    // registered scenes; the check in turn comes before the handlers and start-up, so an unknown
    // name stops with none of them begun.
    registerAllScenes(*ctx_);
    if (!engine_->scenes().isRegistered(scene)) throw StartupError("unknown scene \"" + scene + "\"");
    installKeyboard(*ctx_);
    installWindowFocusHandler(*ctx_);
    installPackDropHandler(*ctx_, assetDirectory());
    startUp(*ctx_, scene);
    // The pad's handler captures the context object itself and not the unique_ptr, so that object
    // must not be replaced while the handler can still be called.
    GameContext& ctx = *ctx_;
    installPadKeys(*engine_, [&ctx](const engine::KeyPress& key) { routeKey(ctx, key); });
}

std::optional<engine::ScriptError> Application::runScript(const std::vector<engine::ScriptCommand>& commands) {
    return engine::runScript(*engine_, ui_->alerts(), commands);
}

int Application::run(engine::ScriptPlayer* replay) { return engine::runWindowLoop(*engine_, options_.window, replay); }

void Application::sessionState(engine::JsonWriter& out) const {
    const SessionState& s = ctx_->session;
    out.beginObject();
    // Each key is spelled out apart from its member, so renaming a member leaves the dump's format
    // as it was, and a new member stays out of the dump until it gets a line here.
    out.field("font", s.font);
    out.field("internet", s.internet);
    out.field("loadGame", s.loadGame);
    out.field("buttonActive", s.buttonActive);
    out.field("currentLevel", s.currentLevel);
    out.field("gameMode", s.gameMode);
    out.field("mainLevel", s.mainLevel);
    out.field("seconds", s.seconds);
    out.field("minutes", s.minutes);
    out.field("savedObjects", s.savedObjects);
    out.field("soundMute", s.soundMute);
    out.field("musicMute", s.musicMute);
    out.field("backgroundMusicChannel", s.backgroundMusicChannel);
    out.field("rateUsSession", s.rateUsSession);
    out.field("continuous3LevelCompletes", s.continuous3LevelCompletes);
    out.field("popUpFlag", s.popUpFlag);
    out.field("displayBanner", s.displayBanner);
    out.field("spotadFlag", s.spotadFlag);
    out.field("adgenerated", s.adgenerated);
    // Three outcomes: null when no image is held, true while the held one is on display, false
    // once it has been removed though the session still holds it.
    s.spotImage ? out.field("spotImage", !s.spotImage->isRemoved()) : out.nullField("spotImage");
    out.field("spotadUrl", s.spotadUrl);
    out.field("soundsLoaded", s.soundsLoaded);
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
        // An empty handle is written as null without asking the audio for its file. The key is
        // there either way, so the dump's shape does not depend on which sounds are loaded.
        id == engine::kNoSound ? out.nullField(name) : out.field(name, engine_->audio().fileOf(id));
    }
    out.endObject();
}

}  // namespace game
