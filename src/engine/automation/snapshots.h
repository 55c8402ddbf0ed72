#pragma once
// Snapshots of a headless session (`snapshot NAME`, `restore NAME`). A snapshot is a copy
// of the whole process, made by fork() and kept waiting: a restore wakes that copy, which
// forks a fresh copy of itself to go on with the session while it keeps waiting (so a
// snapshot can be restored again), and the session that asked ends. What the copy goes
// on with is exactly the state it was taken in, so a restored session continues byte for
// byte as the snapshotted one would have.
//
// The process the session was started as stays the one its caller knows: at the first
// snapshot it hands the session to a child and only waits, until the session ends, to
// exit with its exit code (or to pass a stop signal on to it). Beside the process, a
// snapshot covers what the session wrote outside it:
// - the data directory's files (the saves), read at the snapshot and written back in
//   place at the restore (files made since are removed); the names in `untouched` (the
//   lock file) and hidden files are left alone;
// - the outputs written as it goes (the trace, a recording), cut back to their length at
//   the snapshot.
// Standard output is an answer stream and goes on; the answers after a restore follow
// those of the session that asked for it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/rewindable_output.h"

namespace engine {

class Engine;

inline constexpr std::size_t kSnapshotLimit = 64;

struct SnapshotOutcome {
    std::optional<std::string> error;         // why it could not be taken
    std::optional<std::string> continuation;  // in a restored copy: what its restore handed over
};

class Snapshots {
public:
    Snapshots(Engine& engine, std::filesystem::path dataDir, std::vector<std::string> untouched);
    Snapshots(const Snapshots&) = delete;
    Snapshots& operator=(const Snapshots&) = delete;

    // Outputs to cut back at a restore. Not owned.
    void addOutput(RewindableOutput* output) { outputs_.push_back(output); }

    // Keeps the session as it is now as `name` (replacing a snapshot of that name). The
    // session that asked goes on with no continuation; a copy woken by a later restore
    // returns from here again, with the continuation that restore handed over.
    SnapshotOutcome take(const std::string& name);
    // Goes on from the snapshot `name`, handing `continuation` to it: this process ends
    // there. Returns only when it cannot, with the reason.
    std::string restore(const std::string& name, const std::string& continuation);
    // The session has ended with `exitCode`: the process it was started as exits with it.
    void finish(int exitCode);

private:
    struct Kept {
        int pid = 0;
        std::string fifo;  // where its wake-up is written
    };
    struct SavedFile {
        std::string name;
        std::string bytes;
    };

    bool superviseFromHere(std::string& error);
    // In the kept copy: waits for its restore and returns in the fresh copy it makes to go
    // on with the session, with the continuation handed over; ends when it is dropped or
    // the session has ended.
    std::string keepUntilWoken(int wake, const std::string& fifo, const std::vector<SavedFile>& saves,
                               const std::vector<std::uint64_t>& marks);
    // In the copy that goes on: the saves and outputs as at the snapshot, the session's
    // start told, the registry taken over; the continuation.
    std::string goOn(const std::string& text, const std::vector<SavedFile>& saves,
                     const std::vector<std::uint64_t>& marks);
    bool readSaves(std::vector<SavedFile>& saves, std::string& error) const;
    void writeSaves(const std::vector<SavedFile>& saves) const;
    void drop(const Kept& kept) const;
    std::string encodeRegistry() const;
    void decodeRegistry(const std::string& text);

    Engine& engine_;
    std::filesystem::path dataDir_;
    std::vector<std::string> untouched_;
    std::vector<RewindableOutput*> outputs_;
    std::map<std::string, Kept> kept_;
    bool supervised_ = false;
    int statusFd_ = -1;   // to the process the session was started as
    int lifeFd_ = -1;     // its end closes this: every kept copy ends with it
    std::string fifoDir_;
    std::uint64_t made_ = 0;  // snapshots made by this process, for unique fifo names
};

}  // namespace engine
