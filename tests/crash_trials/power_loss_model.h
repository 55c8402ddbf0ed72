#pragma once
// What one directory would hold after a power loss at any moment of a traced run.
//
// The model of the disk, which is what the save code's durability argument rests on:
// - A file's bytes survive as they stood at its last fsync or fdatasync; whatever was
//   written after that is lost (a file never synced is empty).
// - An fsync of the directory makes every change of its names (files made, renamed,
//   removed) before it durable. Of the later ones, each may have reached the disk or not:
//   on a file system whose journal commits its metadata in sequence only some first few
//   of them in their order (NameOrder::kept), on others any of them (NameOrder::any).
// The saves rely on no more than that: an atomic save syncs the new file before renaming
// it over the old one, and syncs the directory after; the records are SQLite's, whose
// rollback journal is synced, with its directory, before the database is touched, and
// whose removal, which ends the transaction, is synced with its directory too
// (synchronous EXTRA) before the progress that follows the win is written.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "syscall_log.h"

namespace crash_trials {

// A directory's regular files: name -> bytes.
using DirectoryFiles = std::map<std::string, std::string>;

// Which of the name changes made since the directory's last fsync may survive.
enum class NameOrder {
    kept,  // some first few of them, in their order
    any,   // any of them
};

class PowerLossModel {
public:
    // `dir`: the directory followed; `files`: what it holds at the start, all on the disk.
    PowerLossModel(const std::filesystem::path& dir, const DirectoryFiles& files);

    // Follows one call; false with `why` for a call on the directory's files that the
    // model does not know (so that it is never silently wrong).
    bool apply(const Syscall& call, std::string& why);

    // Every content the directory could have after a power loss now, first the one
    // where no unsynced name change survived.
    std::vector<DirectoryFiles> survivingStates(NameOrder order = NameOrder::kept) const;
    // What the running program sees now.
    DirectoryFiles liveFiles() const;

private:
    struct Node {
        std::string live;
        std::string durable;
    };
    struct NameChange {
        enum class Kind { bind, unbind, move } kind;
        std::string name;
        std::string to;  // a move's new name
        int node = -1;   // the file named (a bind's, a move's)
    };
    struct OpenFile {
        std::size_t offset = 0;
        bool append = false;
    };

    std::filesystem::path dir_;
    std::vector<Node> nodes_;
    std::map<std::string, int> initialNames_;
    std::map<std::string, int> liveNames_;
    std::vector<NameChange> changes_;
    std::size_t synced_ = 0;  // the changes made durable by the directory's last fsync
    std::map<int, OpenFile> open_;

    // The name in the directory of `path`, empty when it lies elsewhere.
    std::string nameIn(const std::string& path) const;
    bool isTheDirectory(const std::string& path) const;
    // The node a descriptor argument names, -1 when none of the directory's live files.
    int nodeOf(const SyscallArgument& descriptor) const;
    // A path argument made absolute against the directory descriptor before it (or cwd).
    static std::string resolved(const Syscall& call, std::size_t pathIndex, std::size_t dirIndex);

    bool applyOpen(const Syscall& call, std::size_t flagsIndex, std::string& why);
    bool applyWrite(const Syscall& call, bool positioned, std::string& why);
    void applySync(const Syscall& call);
    bool applyRename(const std::string& from, const std::string& to, std::string& why);
    void applyUnlink(const std::string& path);
    static void applyChange(std::map<std::string, int>& names, const NameChange& change);
    DirectoryFiles filesNamed(const std::map<std::string, int>& names) const;
};

// The regular files of `dir` as they are on the disk now.
DirectoryFiles filesIn(const std::filesystem::path& dir);
// Writes `files` into `dir` (made afresh).
void layFiles(const std::filesystem::path& dir, const DirectoryFiles& files);

}  // namespace crash_trials
