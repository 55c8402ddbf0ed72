/*
 * Boots the whole game in this process and drives it with script text, or starts the built binary
 * as a child and collects what it wrote. The input helpers each turn their numbers into one script
 * line and hand it to run, so they share its parsing and its error reports. Object and text
 * lookups read a fresh state dump on each call. Set-up, optional recording, start and tear-down
 * keep a fixed order, because the recording is built on the application object and must end before
 * that goes.
 */
#include "harness/headless_game.h"
#include "harness/loopback_settings.h"
#include "game/replay/session_recording.h"
#include "game/replay/recording_head.h"
#include "engine/base/trace.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

extern char** environ;

namespace harness {

// ---- settings ----

std::filesystem::path writeTestSettings(const std::filesystem::path& file, const std::string& baseUrl) {
    std::string base = baseUrl.empty() ? "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) : baseUrl;
    return writeLinkSettings(file, loopbackLinkSettings(base, 10000));
}

// ---- HeadlessGame ----

HeadlessGame::HeadlessGame(Options options) : temp_(std::make_unique<TempDir>()) {
    // The temporary directory is made even when the caller names both directories, since the
    // default settings file goes there too.
    dataDir_ = options.dataDir.empty() ? temp_->path() / "data" : options.dataDir;
    tempDir_ = options.tempDir.empty() ? temp_->path() / "tmp" : options.tempDir;
    // Directories that exist already are no error, so a test can boot a second game on the data of
    // an earlier one.
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(tempDir_);
    game::ApplicationOptions o;
    o.headless = true;
    o.scene = options.scene;
    o.assetDir = BRIMBLE_ASSET_DIR;
    o.dataDir = dataDir_;
    o.tempDir = tempDir_;
    o.settingsFile =
        options.settingsFile.empty() ? writeTestSettings(temp_->path() / "links.json") : options.settingsFile;
    o.seed = options.seed;
    app_ = std::make_unique<game::Application>(o);
    // Tests read a whole run's trace back, however long.
    app_->engine().trace().setMemoryWindow(engine::Trace::kTestMemoryWindow);
    if (!options.recordFile.empty()) {
        // As the binary records: the head is written before start-up.
        recording_ = std::make_unique<game::SessionRecording>(*app_);
        if (!recording_->addFile(options.recordFile)) {
            throw std::runtime_error("cannot write the recording " + options.recordFile.string());
        }
    }
    app_->start();
}

HeadlessGame::~HeadlessGame() {
    // The closing digest is taken from the live state, so the recording ends while the application
    // still exists.
    finishRecording();
    app_.reset();
}

void HeadlessGame::finishRecording() {
    // Does nothing without a recording or on a second call, so a test may finish early and the
    // destructor still call it.
    if (!recording_) return;
    recording_->finish();
    recording_.reset();
}

game::GameContext& HeadlessGame::ctx() { return app_->ctx(); }
engine::Engine& HeadlessGame::engine() { return app_->engine(); }

engine::Ui& HeadlessGame::ui() { return app_->ui(); }
game::Application& HeadlessGame::app() { return *app_; }

void HeadlessGame::run(const std::string& scriptText) {
    std::istringstream in(scriptText);
    std::optional<engine::ScriptError> error;
    // The whole text is parsed before anything runs: a syntax error in the last line keeps the
    // first from running too.
    auto commands = engine::parseScript(in, error, game::recordingHeadCommands());
    if (error) {
        ADD_FAILURE() << "script line " << error->line << ": " << error->reason;
        return;
    }
    if (auto failed = app_->runScript(commands)) {
        ADD_FAILURE() << "script line " << failed->line << ": " << failed->reason;
    }
}

namespace {

// Seventeen digits bring any finite double back unchanged; the default six would write 1234567 as
// 1.23457e+06.
std::string number(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

}  // namespace

void HeadlessGame::wait(double ms) { run("wait " + number(ms)); }

void HeadlessGame::tap(float x, float y) { run("tap " + number(x) + " " + number(y)); }

void HeadlessGame::drag(float x1, float y1, float x2, float y2, double ms) {
    run("drag " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " + number(ms));
}

nlohmann::json HeadlessGame::state() { return app_->engine().dumpState(); }

std::vector<nlohmann::json> HeadlessGame::trace(const std::string& event) {
    const auto& trace = app_->engine().trace();
    return event.empty() ? trace.events() : trace.eventsNamed(event);
}

nlohmann::json HeadlessGame::findObject(const std::string& image) const {
    nlohmann::json state = app_->engine().dumpState();
    for (const auto& o : state["objects"]) {
        if (o.value("image", "") == image) return o;
    }
    return nullptr;
}

nlohmann::json HeadlessGame::findText(const std::string& text) const {
    nlohmann::json state = app_->engine().dumpState();
    for (const auto& o : state["objects"]) {
        // The key is checked first because reading a missing key of a const JSON object is
        // undefined.
        if (o.contains("text") && o["text"] == text) return o;
    }
    return nullptr;
}

// ---- the real binary ----

ProcessResult runBrimble(const std::vector<std::string>& args, const std::string& stdinText,
                         const std::vector<std::pair<std::string, std::string>>& env) {
    TempDir io;
    // Plain files rather than pipes: the child can write a lot without waiting for a reader.
    std::filesystem::path inFile = io.path() / "stdin", outFile = io.path() / "stdout", errFile = io.path() / "stderr";
    {
        // The inner block closes the stream, which flushes the text before the child opens the
        // file.
        std::ofstream in(inFile, std::ios::binary);
        in << stdinText;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argStrings{BRIMBLE_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into argStrings, which must not change until the child is started.
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Later pairs win in the merge below, so a caller's own BRIMBLE_ASSETS replaces this one.
    std::vector<std::pair<std::string, std::string>> overrides{{"BRIMBLE_ASSETS", BRIMBLE_ASSET_DIR}};
    overrides.insert(overrides.end(), env.begin(), env.end());
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Splitting at the first '=' keeps later ones in the value: "A=b=c" gives the name A and
        // the value "b=c".
        auto eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : overrides) merged[name] = value;
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : merged) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = "cannot start " + std::string(argv[0]);
        return result;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that exits with 3 gives 3; one killed by SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    return result;
}

}  // namespace harness
