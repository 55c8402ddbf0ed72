/*
 * Turns a recording's head into the options of an application. The constructor picks between
 * command line and head, makes a temporary directory when one is needed and has laySaves fill the
 * data directory. The object has to outlive the application that uses the options, as its
 * destructor removes that directory.
 */
#include "game/replay/replay_setup.h"

#include <cstdlib>

#include "engine/base/diagnostics.h"
#include "engine/platform/storage.h"
#include "game/app/command_line.h"
#include "game/app_name.h"

namespace game {

namespace {

std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brimble-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw StartupError("cannot make a directory for the replay in " + pattern);
    return pattern;
}

bool isSameDirectory(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // This finds the same directory behind links or different spellings, but needs existing paths.
    // The comparison of resolved paths below also covers a directory not made yet.
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const auto canonicalA = std::filesystem::weakly_canonical(a, ec);
    const auto canonicalB = std::filesystem::weakly_canonical(b, ec);
    return !ec && canonicalA == canonicalB;
}

}  // namespace

ReplaySetup::ReplaySetup(const RecordingHead& head, const CommandLine& cl, ApplicationOptions& options) {
    if (!head.version.empty() && head.version != BRIMBLE_VERSION) {
        engine::Diagnostic() << "the recording was made by version " << head.version << " and this is "
                             << BRIMBLE_VERSION << ": it may go another way";
    }
    // Comes before anything is written, as laySaves replaces the files in the directory it is
    // given.
    if (cl.dataDir && !cl.replaceOwnSaves && isSameDirectory(*cl.dataDir, engine::Storage::defaultDocumentsDir(kAppName))) {
        throw StartupError("--data-dir " + cl.dataDir->string() +
                           " is the player's own data directory: a replay lays its saves over it only with "
                           "--replace-own-saves");
    }
    if (!cl.seed && head.seed) options.seed = head.seed;
    // The skipped draws belong to the recorded seed, so a seed from the command line drops them
    // too.
    if (!cl.seed) options.randomDrawsSkipped = head.randomDraws;
    options.networkFromRecording = true;
    options.connectivityCheckWaits = head.connectivityCheckWaits;
    if (head.day) options.dailyDay = head.day;
    if (!cl.scene && !head.scene.empty()) options.scene = head.scene;
    // Needed for the data, for the settings, or for both; with both named outside the recording,
    // temp_ stays empty.
    if (!cl.dataDir || (!cl.settings && head.settingsJson)) temp_ = makeTempDir();
    if (!cl.settings && head.settingsJson) {
        options.settingsFile = temp_ / "settings.json";
        engine::Storage::writeFileAtomic(options.settingsFile, *head.settingsJson);  // a fresh directory
    }
    options.dataDir = cl.dataDir ? *cl.dataDir : temp_ / "data";
    std::string why;
    if (!laySaves(head, options.dataDir, why)) {
        std::error_code ec;
        // A constructor that throws gets no destructor call, so the directory is removed here.
        if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
        throw StartupError(why);
    }
}

ReplaySetup::~ReplaySetup() {
    std::error_code ec;
    if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
}

}  // namespace game
