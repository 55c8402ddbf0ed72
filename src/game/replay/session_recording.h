#pragma once
// Records the session of an application into one or more files at once (the window's
// "last-session.replay" and the file of --record): the head before start-up, every input
// as the engine delivers it, and the final state's digest at the end.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/recorder.h"
#include "engine/automation/snapshots.h"
#include "game/app/application.h"
#include "game/replay/recording_head.h"

namespace game {

inline constexpr const char* kLastSessionFile = "last-session.replay";
inline constexpr const char* kPreviousSessionFile = "previous-session.replay";

class SessionRecording : public engine::InputObserver {
public:
    explicit SessionRecording(Application& app) : app_(app) {}
    ~SessionRecording() override;

    // Opens `file` with the head of the application's session, before it starts; false
    // when it cannot be written. The first file opened attaches the recording to the engine.
    bool addFile(const std::filesystem::path& file, std::size_t maxBytes = engine::SessionRecorder::kDefaultMaxBytes);
    // Writes the digest of the final state and closes every file.
    void finish();
    // Each file's recorder is cut back with the session at a snapshot's restore.
    void addOutputsTo(engine::Snapshots& snapshots);
    // `listener` hears every input and answer too (a recording of part of the session),
    // until it is removed.
    void addListener(engine::InputObserver* listener);
    void removeListener(engine::InputObserver* listener);
    // The game keeps its best runs: the head of a file opened from now on says so, and
    // names the runs kept.
    void setKeepsRuns(bool keeps) { keepsRuns_ = keeps; }

    void onInput(std::uint64_t step, const engine::InputValue& input) override;
    void onInputBetweenSteps(std::uint64_t stepsDone, const engine::InputValue& input) override;
    void onAnswer(std::uint64_t step, const engine::NetworkAnswer& answer) override;
    void onAnswerBetweenSteps(std::uint64_t stepsDone, const engine::NetworkAnswer& answer) override;

private:
    void attachWhenNeeded();

    Application& app_;
    std::vector<std::unique_ptr<engine::SessionRecorder>> files_;
    std::vector<engine::InputObserver*> listeners_;
    bool attached_ = false;
    bool keepsRuns_ = false;
};

// How the application's session started: what a recording's head says of it.
SessionStart sessionStartOf(Application& app);

// The window's own recording: "last-session.replay" in the data directory, the one before
// it moved to "previous-session.replay". Gives back the file.
std::filesystem::path rotateLastSession(const std::filesystem::path& dataDir);

}  // namespace game
