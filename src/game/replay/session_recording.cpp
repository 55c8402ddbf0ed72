#include "game/replay/session_recording.h"

#include "game/kit/link_settings.h"
#include "game/kit/navigation.h"
#include "game/replay/recording_head.h"
#include "engine/platform/storage.h"

namespace game {

SessionRecording::~SessionRecording() {
    if (!files_.empty()) app_.engine().setInputObserver(nullptr);
}

bool SessionRecording::addFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const ApplicationOptions& o = app_.options();
    SessionStart start;
    start.seed = *app_.engine().options().seed;
    start.scene = o.scene.empty() ? kMenuScene : o.scene;
    start.settingsFile = o.settingsFile.empty() ? defaultLinkSettingsFile() : o.settingsFile;
    start.dataDir = app_.engine().storage().documentsDir();
    start.connectivityCheckWaits = app_.ctx().connectivityCheckWaits;
    auto recorder = std::make_unique<engine::SessionRecorder>();
    if (!recorder->open(file, recordingHeadLines(start), maxBytes)) return false;
    files_.push_back(std::move(recorder));
    if (files_.size() == 1) app_.engine().setInputObserver(this);
    return true;
}

void SessionRecording::finish() {
    if (files_.empty()) return;
    const std::string digest = engine::stateDigest(app_.engine());
    for (auto& file : files_) file->finish(app_.engine().stepCount(), digest);
}

void SessionRecording::onInput(std::uint64_t step, const engine::InputValue& input) {
    for (auto& file : files_) file->onInput(step, input);
}

void SessionRecording::onInputBetweenSteps(std::uint64_t stepsDone, const engine::InputValue& input) {
    for (auto& file : files_) file->onInputBetweenSteps(stepsDone, input);
}

void SessionRecording::onAnswer(std::uint64_t step, const engine::NetworkAnswer& answer) {
    for (auto& file : files_) file->onAnswer(step, answer);
}

void SessionRecording::onAnswerBetweenSteps(std::uint64_t stepsDone, const engine::NetworkAnswer& answer) {
    for (auto& file : files_) file->onAnswerBetweenSteps(stepsDone, answer);
}

std::filesystem::path rotateLastSession(const std::filesystem::path& dataDir) {
    const std::filesystem::path last = dataDir / kLastSessionFile;
    std::error_code ec;
    if (std::filesystem::exists(last, ec)) std::filesystem::rename(last, dataDir / kPreviousSessionFile, ec);
    return last;
}

void SessionRecording::addOutputsTo(engine::Snapshots& snapshots) {
    for (const auto& file : files_) snapshots.addOutput(file.get());
}

}  // namespace game
