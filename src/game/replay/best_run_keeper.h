#pragma once
// Keeps the best win of each level and the run of each high score: from the moment the
// game changes to a level scene or an endless run, the session's inputs go into a
// recording of their own whose head is the game as it stood then (the seed and the random
// numbers drawn so far, the saves, the settings), so that it replays as a fresh game started
// there. At the win (or the end of an endless run) the recording is played once headless to
// find its digest; a run that replays to the same end is kept in the data directory when it
// beats the kept one (BestRunStore). Leaving the run any other way drops it. The keeper
// fills the context's best-run hooks while it lives. The editor's try of a level is
// recorded the same way, from the try's own seed, and a won try's inputs become the
// level's proof.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/automation/recorder.h"
#include "game/app/application.h"
#include "game/kit/pack_play.h"
#include "game/replay/run_check.h"
#include "game/replay/session_recording.h"
#include "game/storage/best_runs.h"

namespace game {

// How long a kept run goes on after the win, so that a watch shows the score.
inline constexpr std::uint64_t kRunStepsAfterWin = 150;  // 2.5 s

class BestRunKeeper : public engine::InputObserver {
public:
    BestRunKeeper(Application& app, SessionRecording& recording);
    ~BestRunKeeper() override;
    BestRunKeeper(const BestRunKeeper&) = delete;
    BestRunKeeper& operator=(const BestRunKeeper&) = delete;

    BestRunStore& store() { return store_; }
    // A replay: the runs its recorded session had kept at its start, which it does not
    // hold, show on the grid all the same, so that it goes the way the session went.
    void assumeKept(const std::vector<std::string>& keys) { assumed_.insert(keys.begin(), keys.end()); }
    bool isAssumedKept(const std::string& key) const { return assumed_.count(key) != 0; }

    void onInput(std::uint64_t step, const engine::InputValue& input) override;
    void onInputBetweenSteps(std::uint64_t stepsDone, const engine::InputValue& input) override;
    void onAnswer(std::uint64_t step, const engine::NetworkAnswer& answer) override;
    void onAnswerBetweenSteps(std::uint64_t stepsDone, const engine::NetworkAnswer& answer) override;

private:
    void sceneChanging(const std::string& scene);
    void levelWon(int level, long long score);
    void runEnded(const std::string& key, long long score);
    std::shared_future<std::optional<LevelProof>> tryWon(const PackPlay& play);
    void forgetRunsBut(const std::string& prefix, const std::set<std::string>& live);
    // The run going on, ended `stepsAfter` steps from now, as script lines; nothing when it
    // stopped at its size limit.
    std::optional<std::string> finishedInputs(std::uint64_t stepsAfter);
    // The recording of the run going on, ended now, with the digest of its replay; nothing
    // when it does not replay to an end that `reached` accepts.
    std::optional<std::string> finishedRun(const std::function<bool(const RunCheck&)>& reached,
                                           const std::string& what);
    void startRun(const std::string& scene, bool editorTry);
    void dropRun();
    std::uint64_t runSteps(std::uint64_t step) const { return step - stepsBefore_; }

    Application& app_;
    SessionRecording& recording_;
    BestRunStore store_;
    std::unique_ptr<engine::SessionRecorder> run_;
    std::filesystem::path runFile_;
    std::string runScene_;
    bool runIsTry_ = false;  // the editor's try of a level: its run becomes a proof
    std::uint64_t stepsBefore_ = 0;  // the session's steps that the run's first step follows
    std::set<std::string> assumed_;
};

}  // namespace game
