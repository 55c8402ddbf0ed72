/*
 * Connects the game's watch hook to the playing of a kept run. A request reads the run from the
 * store and has checkRun play it unseen; a run that fails is reported and forgotten. One that
 * passes is played again as a second application inside the player's window, borrowing the running
 * game's renderer. That second game lives only within playInWindow, and the player's application
 * stays in place beneath it.
 */
#include "game/replay/run_watch.h"

#include <memory>
#include <vector>

#include "engine/base/diagnostics.h"
#include "engine/core/step_hooks.h"
#include "engine/render/renderer.h"
#include "engine/scene/display.h"
#include "engine/ui/alerts.h"
#include "game/app/command_line.h"
#include "game/content_size.h"
#include "game/replay/replay_setup.h"
#include "game/replay/run_check.h"

namespace game {

namespace {

constexpr const char* kBannerImage = "watching-banner.png";
constexpr engine::Vec2 kBannerSize{220, 30};
constexpr float kBannerY = 462;  // on the ground below the base, clear of the pieces

// Keeps the banner above every scene and popup of the watched game.
class BannerOnTop : public engine::StepHooks {
public:
    BannerOnTop(engine::Engine& engine, engine::ImagePtr banner) : engine_(engine), banner_(std::move(banner)) {
        engine_.addStepHooks(this);
    }
    ~BannerOnTop() override { engine_.removeStepHooks(this); }
    // Done after every step, because the scene may have put something new in front since the last
    // one.
    void stepEnded() override { banner_->toFront(); }

private:
    engine::Engine& engine_;
    engine::ImagePtr banner_;
};

}  // namespace

RunWatcher::RunWatcher(Application& app, BestRunKeeper& keeper, SDL_Window* window)
    : app_(app), keeper_(keeper), store_(keeper.store()), window_(window) {
    // The hook holds a pointer to this object, so the destructor has to clear it, and the
    // application must outlive the watcher.
    app_.ctx().bestRuns.watch = [this](const std::string& key) { return watch(key); };
}

RunWatcher::~RunWatcher() { app_.ctx().bestRuns.watch = nullptr; }

bool RunWatcher::watch(const std::string& key) {
    auto run = store_.read(key);
    // With no run to read, the keeper's answer decides: a key it assumes kept counts as watched,
    // though nothing is played.
    if (!run) return keeper_.isAssumedKept(key);
    const RunCheck check = checkRun(run->recording, app_.options().assetDir);
    if (!check.played) {
        refuse(key, check.why);
        return false;
    }
    // Without a window the check above was already the whole watch.
    if (window_) playInWindow(run->recording);
    return true;
}

void RunWatcher::refuse(const std::string& key, const std::string& why) {
    engine::Diagnostic() << "the best run " << store_.fileOf(key).string()
                         << " no longer replays as it was recorded, so it is no longer kept: " << why;
    // After this the store no longer offers the run, so the alert is shown once and not on every
    // try.
    store_.forget(key);
    app_.ui().alerts().show("Best Run", "This best run no longer plays as it was recorded, so it is no longer kept.",
                            {"OK"});
}

void RunWatcher::playInWindow(const std::string& recording) {
    std::vector<engine::ScriptCommand> commands;
    RecordingHead head;
    // Read again because checkRun keeps its parsed commands to itself.
    if (readRun(recording, commands, head)) return;  // checked just now
    engine::Renderer& renderer = app_.engine().renderer();
    try {
        ApplicationOptions options;
        options.headless = false;
        options.assetDir = app_.options().assetDir;
        options.window = window_;
        options.sharedRenderer = &renderer;
        ReplaySetup setup(head, CommandLine{}, options);
        Application watched(options);
        engine::ScriptPlayer player(watched.engine(), watched.ui().alerts(), commands);
        player.supplyAnswersBeforeStart();
        watched.start();
        engine::Engine& engine = watched.engine();
        // Made after start(), on the watched game's stage. Being declared after `watched`, it
        // takes its hook off the engine before that engine is destroyed.
        BannerOnTop onTop(engine, engine.newImage(engine.stage(), kBannerImage, kBannerSize.x, kBannerSize.y,
                                                   kContentWidth / 2, kBannerY));
        // The renderer last drew the player's game, so its picture is dropped before the watched
        // one draws.
        renderer.invalidate();
        watched.run(&player);
    } catch (const std::exception& e) {
        // A failure here is only logged: the run passed its check, so it is kept and watch() still
        // returns true.
        engine::Diagnostic() << "the best run cannot be shown: " << e.what();
    }
    renderer.invalidate();  // the player's game draws its own picture again
}

}  // namespace game
