/*
 * Passes each input and network answer from the engine on to the open recording files and then to
 * the extra listeners. It registers as the engine's input observer only while there is a file or a
 * listener to serve. Files are added before the application starts, so that their heads describe
 * where the session begins; finish then gives each one the step count and the digest of the final
 * state.
 */
#include "game/replay/session_recording.h"

#include "game/kit/link_settings.h"
#include "game/kit/navigation.h"
#include "game/replay/recording_head.h"
#include "engine/platform/storage.h"

namespace game {

SessionRecording::~SessionRecording() {
    // The engine holds a plain pointer to this object, so it is cleared here; the application must
    // therefore outlive the recording.
    if (attached_) app_.engine().setInputObserver(nullptr);
}

void SessionRecording::attachWhenNeeded() {
    // Nothing takes entries out of files_, so once a file is open, removing the last listener no
    // longer detaches the recording.
    const bool wanted = !files_.empty() || !listeners_.empty();
    if (wanted == attached_) return;
    app_.engine().setInputObserver(wanted ? this : nullptr);
    attached_ = wanted;
}

void SessionRecording::addListener(engine::InputObserver* listener) {
    listeners_.push_back(listener);
    attachWhenNeeded();
}

void SessionRecording::removeListener(engine::InputObserver* listener) {
    // Drops every entry equal to the pointer: a listener added twice goes in one call, and an
    // unknown one changes nothing.
    std::erase(listeners_, listener);
    attachWhenNeeded();
}

SessionStart sessionStartOf(Application& app) {
    const ApplicationOptions& o = app.options();
    SessionStart start;
    // Read from the engine's options, which must hold a seed by now; the application's own may be
    // empty.
    start.seed = *app.engine().options().seed;
    start.scene = o.scene.empty() ? kMenuScene : o.scene;
    start.settingsFile = o.settingsFile.empty() ? defaultLinkSettingsFile() : o.settingsFile;
    start.dataDir = app.engine().storage().documentsDir();
    start.connectivityCheckWaits = app.ctx().connectivityCheckWaits;
    if (app.ctx().dailyDay) start.day = *app.ctx().dailyDay;
    return start;
}

bool SessionRecording::addFile(const std::filesystem::path& file, std::size_t maxBytes) {
    auto recorder = std::make_unique<engine::SessionRecorder>();
    SessionStart start = sessionStartOf(app_);
    start.keepsRuns = keepsRuns_;
    // A recorder that fails to open is destroyed on return without joining files_, so the files
    // already recording carry on.
    if (!recorder->open(file, recordingHeadLines(start), maxBytes)) return false;
    files_.push_back(std::move(recorder));
    attachWhenNeeded();
    return true;
}

void SessionRecording::finish() {
    if (files_.empty()) return;
    const std::string digest = engine::stateDigest(app_.engine());
    for (auto& file : files_) file->finish(app_.engine().stepCount(), digest);
}

void SessionRecording::onInput(std::uint64_t step, const engine::InputValue& input) {
    for (auto& file : files_) file->onInput(step, input);
    for (auto* listener : listeners_) listener->onInput(step, input);
}

void SessionRecording::onInputBetweenSteps(std::uint64_t stepsDone, const engine::InputValue& input) {
    for (auto& file : files_) file->onInputBetweenSteps(stepsDone, input);
    for (auto* listener : listeners_) listener->onInputBetweenSteps(stepsDone, input);
}

void SessionRecording::onAnswer(std::uint64_t step, const engine::NetworkAnswer& answer) {
    for (auto& file : files_) file->onAnswer(step, answer);
    for (auto* listener : listeners_) listener->onAnswer(step, answer);
}

void SessionRecording::onAnswerBetweenSteps(std::uint64_t stepsDone, const engine::NetworkAnswer& answer) {
    for (auto& file : files_) file->onAnswerBetweenSteps(stepsDone, answer);
    for (auto* listener : listeners_) listener->onAnswerBetweenSteps(stepsDone, answer);
}

std::filesystem::path rotateLastSession(const std::filesystem::path& dataDir) {
    const std::filesystem::path last = dataDir / kLastSessionFile;
    std::error_code ec;
    // With an error code a failed move does not throw, and the path is given back either way.
    if (std::filesystem::exists(last, ec)) std::filesystem::rename(last, dataDir / kPreviousSessionFile, ec);
    return last;
}

void SessionRecording::addOutputsTo(engine::Snapshots& snapshots) {
    // The snapshots get plain pointers to recorders owned here; files added after this call are
    // not among them.
    for (const auto& file : files_) snapshots.addOutput(file.get());
}

}  // namespace game
