#include "game/process/process.h"


#include "engine/base/diagnostics.h"
#include "engine/base/geometry.h"
#include "engine/platform/assets.h"
#include "engine/desktop/desktop_settings.h"
#include "engine/desktop/game_window.h"
#include "engine/platform/storage.h"
#include "game/process/data_dir_lock.h"
#include "game/replay/proof_marks_setup.h"
#include "game/process/stop_signals.h"
#include "game/replay/best_run_keeper.h"
#include "game/replay/replay_setup.h"
#include "game/replay/run_watch.h"
#include "game/replay/session_recording.h"
#include "game/app_name.h"
#include "game/content_size.h"

namespace game {

namespace {

constexpr const char* kWindowIcon = "desktop/window-icon.png";

// Full screen when asked on the command line, else as chosen last time.
bool startsFullscreen(const CommandLine& cl) {
    if (cl.fullscreen) return *cl.fullscreen;
    const std::filesystem::path documents = cl.dataDir ? *cl.dataDir : engine::Storage::defaultDocumentsDir(kAppName);
    return engine::loadDesktopSettings(documents / engine::kDesktopSettingsFile).fullscreen;
}

// The game's icon for the window manager's title bar and task switcher; none when the
// asset is missing.
std::filesystem::path windowIcon() {
    try {
        return engine::Assets(engine::Assets::defaultDirectory(kAppName)).resolve(kWindowIcon);
    } catch (const engine::AssetError&) {
        return {};
    }
}

engine::GameWindowOptions windowOptions(const CommandLine& cl) {
    engine::GameWindowOptions options;
    options.title = kAppTitle;
    options.content = kContentSize;
    options.icon = windowIcon();
    options.fullscreen = startsFullscreen(cl);
    options.noDisplayHint = "--headless runs without one";
    return options;
}

// The player's own session, recorded into the data directory (and the --record file).
int playRecorded(Application& app, const CommandLine& cl) {
    SessionRecording recording(app);
    BestRunKeeper keeper(app, recording);
    RunWatcher watcher(app, keeper, app.options().window);
    const std::filesystem::path last = rotateLastSession(app.engine().storage().documentsDir());
    if (!recording.addFile(last)) engine::Diagnostic() << "cannot record the session into " << last.string();
    if (cl.record && !recording.addFile(*cl.record)) {
        engine::Diagnostic() << "cannot write the recording " << cl.record->string();
        return 2;
    }
    app.start();
    int code = app.run();
    recording.finish();
    return code;
}

int playReplay(Application& app, const LoadedScript& script) {
    // A replay of a game that kept its runs keeps them in its own data directory too.
    SessionRecording recording(app);  // records nothing: the best runs hear the inputs through it
    std::optional<BestRunKeeper> keeper;
    std::optional<RunWatcher> watcher;
    if (script.head.keepsRuns) {
        keeper.emplace(app, recording);
        keeper->assumeKept(script.head.runKeys);
        watcher.emplace(app, *keeper, app.options().window);
    }
    engine::ScriptPlayer player(app.engine(), app.ui().alerts(), script.commands);
    player.supplyAnswersBeforeStart();
    app.start();
    int code = app.run(&player);
    if (!player.ended()) {
        engine::Diagnostic() << "the replay was stopped";
        return code != 0 ? code : kStoppedReplayExit;
    }
    return finishedScriptExitCode(script, player.error());
}

}  // namespace

int runWindow(const CommandLine& cl) {
    std::optional<LoadedScript> replay;
    if (cl.replay && !(replay = loadScript(*cl.replay, cl.outputDir))) return 2;
    const auto dataDirLock = lockDataDirectory(cl, replay.has_value());  // before a window opens on it
    engine::GameWindow window(windowOptions(cl));
    if (!window.window()) {
        engine::Diagnostic() << window.failure();
        return 1;
    }
    ApplicationOptions options = optionsFrom(cl);
    options.window = window.window();
    std::optional<ReplaySetup> setup;
    if (replay) {
        catchStopSignals();  // after the window's own handler, which still ends its loop
        setup.emplace(replay->head, cl, options);
    }
    Application app(options);
    installProofMarks(app, !replay);  // a replay checks in step, as the headless one does
    window.dress();
    return replay ? playReplay(app, *replay) : playRecorded(app, cl);
}

}  // namespace game
