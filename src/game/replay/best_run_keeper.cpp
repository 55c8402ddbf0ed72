#include "game/replay/best_run_keeper.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string_view>

#include "engine/base/bounded_read.h"
#include "engine/base/diagnostics.h"
#include "engine/base/random.h"
#include "engine/platform/storage.h"
#include "game/endless/endless_names.h"
#include "game/kit/navigation.h"
#include "game/kit/pack_play.h"
#include "game/replay/proof_check.h"
#include "game/replay/recording_head.h"
#include "game/replay/run_check.h"

namespace game {

namespace {

// A run replays as a fresh game whose connectivity check waits and finds no network: the
// level plays the same either way, and a watch sends nothing out.
constexpr const char* kOfflineCheckAnswer = "answer 1 failed 0";

// The scenes whose runs are recorded: the levels, the endless run and the daily challenge.
// "run-PID-SCENE.replay": the recording of the run going on in the game of process PID.
std::string runFileName(pid_t pid, const std::string& scene) {
    return "run-" + std::to_string(pid) + "-" + scene + ".replay";
}

// The process named by a run's file name; nothing for any other name.
std::optional<pid_t> runFileOwner(const std::string& name) {
    constexpr std::string_view kStart = "run-", kEnd = ".replay";
    if (name.size() <= kStart.size() + kEnd.size() || name.compare(0, kStart.size(), kStart) != 0 ||
        name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0) {
        return std::nullopt;
    }
    long long pid = 0;
    std::size_t at = kStart.size();
    for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) && pid < (1LL << 31); ++at) {
        pid = pid * 10 + (name[at] - '0');
    }
    if (at == kStart.size() || at >= name.size() || name[at] != '-' || pid <= 0 || pid >= (1LL << 31)) return std::nullopt;
    return static_cast<pid_t>(pid);
}

// The recordings of runs that games which have ended (killed, crashed) left behind in the
// temporary directory. A game still running keeps its own.
void removeRunsOfEndedGames(const std::filesystem::path& tempDir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(tempDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> owner = runFileOwner(it->path().filename().string());
        if (!owner || *owner == ::getpid() || ::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

bool isRunScene(const std::string& scene) {
    if (scene == kEndlessScene || scene == kDailyScene) return true;
    for (int level = 1; level <= kLevelCount; ++level) {
        if (scene == levelSceneName(level)) return true;
    }
    return false;
}

}  // namespace

BestRunKeeper::BestRunKeeper(Application& app, SessionRecording& recording)
    : app_(app), recording_(recording), store_(app.engine().storage().documentsDir()) {
    store_.removeLeftoverTemporaries();
    removeRunsOfEndedGames(app.engine().storage().tempDir());
    BestRunHooks& hooks = app_.ctx().bestRuns;
    hooks.sceneChanging = [this](const std::string& scene) { sceneChanging(scene); };
    hooks.levelWon = [this](int level, long long score) { levelWon(level, score); };
    hooks.runEnded = [this](const std::string& key, long long score) { runEnded(key, score); };
    hooks.forgetRunsBut = [this](const std::string& prefix, const std::set<std::string>& live) {
        forgetRunsBut(prefix, live);
    };
    hooks.tryWon = [this](const PackPlay& play) { return tryWon(play); };
    hooks.hasRun = [this](const std::string& key) { return store_.has(key) || isAssumedKept(key); };
    recording_.addListener(this);
    recording_.setKeepsRuns(true);
}

BestRunKeeper::~BestRunKeeper() {
    recording_.setKeepsRuns(false);
    recording_.removeListener(this);
    BestRunHooks& hooks = app_.ctx().bestRuns;
    hooks.sceneChanging = nullptr;
    hooks.levelWon = nullptr;
    hooks.runEnded = nullptr;
    hooks.forgetRunsBut = nullptr;
    hooks.tryWon = nullptr;
    hooks.hasRun = nullptr;
    dropRun();
}

void BestRunKeeper::sceneChanging(const std::string& scene) {
    dropRun();
    if (isRunScene(scene)) {
        startRun(scene, false);
    } else if (scene == kPackLevelScene && app_.ctx().packPlay && app_.ctx().packPlay->editorTry) {
        startRun(scene, true);
    }
}

// The scene changes inside a step (a tap's handler): that step of the session is the run's
// first, as a fresh game's first step follows its start-up's change of scene.
// A try's run has no head: its inputs, with the seed the try starts from, are a proof.
void BestRunKeeper::startRun(const std::string& scene, bool editorTry) {
    engine::Engine& engine = app_.engine();
    std::vector<std::string> head;
    if (!editorTry) {
        SessionStart start = sessionStartOf(app_);
        start.scene = scene;
        start.randomDraws = engine.random().drawn();
        start.connectivityCheckWaits = true;
        head = recordingHeadLines(start);
        head.push_back(kOfflineCheckAnswer);
    }
    runFile_ = engine.storage().tempPath(runFileName(::getpid(), scene));
    run_ = std::make_unique<engine::SessionRecorder>();
    if (!run_->open(runFile_, head, kBestRunFileLimit - 1024)) {
        run_.reset();
        return;
    }
    runScene_ = scene;
    runIsTry_ = editorTry;
    stepsBefore_ = engine.stepCount() > 0 ? engine.stepCount() - 1 : 0;
}

void BestRunKeeper::dropRun() {
    if (!run_) return;
    run_.reset();
    std::error_code ec;
    std::filesystem::remove(runFile_, ec);
}

void BestRunKeeper::levelWon(int level, long long score) {
    if (!run_ || runIsTry_ || runScene_ != levelSceneName(level)) return dropRun();
    const auto recording = finishedRun([](const RunCheck& check) { return check.won; },
                                       "the win of level " + std::to_string(level));
    if (recording) store_.keepIfBetter(levelRunKey(level), score, *recording);
}

// An endless run ends with its height: its replay must end at the same height.
void BestRunKeeper::runEnded(const std::string& key, long long score) {
    if (!run_ || runIsTry_ || (runScene_ != kEndlessScene && runScene_ != kDailyScene)) return dropRun();
    const auto recording = finishedRun(
        [score](const RunCheck& check) { return check.endlessHeight && *check.endlessHeight == score; },
        "the run of " + key);
    if (recording) store_.keepIfBetter(key, score, *recording);
}

// The try's inputs up to its win become the proof only once a fresh game has replayed them
// to the win, as every reader of the pack will. The window replays them on a thread of their
// own while the results show; headless, they replay when the editor asks (a thread would be
// lost in a snapshot's copy of the game).
std::shared_future<std::optional<LevelProof>> BestRunKeeper::tryWon(const PackPlay& play) {
    std::optional<std::string> inputs;
    if (run_ && runIsTry_ && play.editorTry) {
        inputs = finishedInputs(0);
    } else {
        dropRun();
    }
    if (!inputs) return {};
    LevelPack pack = *play.pack;
    PackLevel& level = pack.levels.at(static_cast<std::size_t>(play.place - 1));
    level.proof = LevelProof{play.editorTry->seed, *inputs};
    const auto replay = [pack = std::move(pack), place = play.place]() -> std::optional<LevelProof> {
        const PackLevel& tried = pack.levels[static_cast<std::size_t>(place - 1)];
        const ProofCheck check = checkProof(pack, place);
        if (check.outcome == ProofOutcome::won) return tried.proof;
        engine::Diagnostic() << "the won try of \"" << tried.row.name
                             << "\" gives the level no proof: its inputs do not replay to the win (" << check.why << ")";
        return std::nullopt;
    };
    const auto launch = app_.engine().headless() ? std::launch::deferred : std::launch::async;
    return std::async(launch, replay).share();
}

void BestRunKeeper::forgetRunsBut(const std::string& prefix, const std::set<std::string>& live) {
    for (const std::string& key : store_.keys()) {
        if (key.rfind(prefix, 0) == 0 && live.count(key) == 0) store_.forget(key);
    }
}

// The recording ends with an empty "digest " line, which goes: a run's digest comes from its
// replay, and a proof has none.
std::optional<std::string> BestRunKeeper::finishedInputs(std::uint64_t stepsAfter) {
    run_->finish(runSteps(app_.engine().stepCount()) + stepsAfter, "");
    const bool complete = !run_->stopped();
    const auto text = engine::readBoundedFile(runFile_, kBestRunFileLimit);
    dropRun();
    if (!complete || !text.text) return std::nullopt;
    std::string recording = *text.text;
    const auto last = recording.rfind("digest ");
    if (last == std::string::npos) return std::nullopt;
    recording.erase(last);
    return recording;
}

std::optional<std::string> BestRunKeeper::finishedRun(const std::function<bool(const RunCheck&)>& reached,
                                                      const std::string& what) {
    const std::optional<std::string> finished = finishedInputs(kRunStepsAfterWin);
    if (!finished) return std::nullopt;
    const std::string& recording = *finished;
    const RunCheck check = checkRun(recording, app_.options().assetDir);
    if (!check.played || !reached(check)) {
        engine::Diagnostic() << what << " is not kept as its best run: its recording "
                             << (check.played ? "does not replay to the same end" : "does not replay: " + check.why);
        return std::nullopt;
    }
    return recording + "digest " + check.digest + "\n";
}

void BestRunKeeper::onInput(std::uint64_t step, const engine::InputValue& input) {
    if (run_) run_->onInput(runSteps(step), input);
}

void BestRunKeeper::onInputBetweenSteps(std::uint64_t stepsDone, const engine::InputValue& input) {
    if (run_) run_->onInputBetweenSteps(runSteps(stepsDone), input);
}

// A run replays offline: one that heard the network cannot be replayed, so it is dropped.
void BestRunKeeper::onAnswer(std::uint64_t, const engine::NetworkAnswer&) { dropRun(); }

void BestRunKeeper::onAnswerBetweenSteps(std::uint64_t, const engine::NetworkAnswer&) { dropRun(); }

}  // namespace game
