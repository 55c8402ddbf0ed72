#pragma once
// The best runs: the recording of the best result of each kind of play ("level-3", and any
// other key a mode gives its runs), one file a key in the data directory's "runs" folder.
// A file is the recording itself, a replay script, after one comment line that names its
// key and its score:
//   # best run level-3 score 1234
// A run is replaced atomically (a temporary file beside it, flushed, renamed over it), so
// a crash leaves the old run or the new one; a temporary file is never read as a run. The
// store holds at most kBestRunCount runs of at most kBestRunFileLimit bytes each.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

inline constexpr const char* kBestRunsDir = "runs";
inline constexpr const char* kBestRunSuffix = ".run";
inline constexpr std::size_t kBestRunFileLimit = 1024 * 1024;
inline constexpr std::size_t kBestRunCount = 64;
inline constexpr std::size_t kBestRunKeyLimit = 64;

struct KeptRun {
    std::string key;
    long long score = 0;
    std::string recording;  // the replay script, without the line that names the run
};

class BestRunStore {
public:
    // The runs of the data directory `dataDir`; the folder is made at the first run kept.
    explicit BestRunStore(const std::filesystem::path& dataDir);

    // A key is 1 to kBestRunKeyLimit letters, digits and '-' (so it is a plain file name).
    static bool isValidKey(const std::string& key);

    // The run kept under `key`; nothing when there is none, and nothing with one line on
    // stderr (once per file and store) when its file is damaged: not a regular file,
    // too large, or without its first line.
    std::optional<KeptRun> read(const std::string& key);
    bool has(const std::string& key) { return read(key).has_value(); }

    // Keeps `recording` as the run of `key` when it scores higher than the kept one (or
    // none is kept); the oldest other run makes room when the store is full. False when it
    // was not kept: not better, too large, a bad key, or a write that failed (the old run
    // then stays as it was).
    bool keepIfBetter(const std::string& key, long long score, const std::string& recording);
    // Removes the run of `key` (one that no longer plays as it was recorded).
    void forget(const std::string& key);
    // How many runs the folder holds.
    std::size_t count() const;
    // The keys of the runs that read whole, in order.
    std::vector<std::string> keys();
    // Clears away the temporary files a crash between a write and its rename left in the
    // folder. Only the game that holds the data directory's lock may call it.
    void removeLeftoverTemporaries() const;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path fileOf(const std::string& key) const { return dir_ / (key + kBestRunSuffix); }

private:
    void makeRoomFor(const std::string& key);
    void reportDamaged(const std::string& key, const std::string& why);

    std::filesystem::path dir_;
    std::set<std::string> reported_;
};

// The first line of a run's file.
std::string bestRunFirstLine(const std::string& key, long long score);

}  // namespace game
