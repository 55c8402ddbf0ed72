/*
 * Replays traced system calls on an in-memory copy of one directory and works out what a power
 * loss could leave there. Contents sit in numbered nodes holding live and durable bytes, while
 * names are kept apart, as a map to node numbers and a log of name changes. Calls must be applied
 * in log order: they edit the live side, a file's sync copies its bytes across, and the
 * directory's sync moves the mark between durable and pending name changes. The surviving states
 * are then rebuilt from the starting names, that log and the durable bytes.
 */
#include "power_loss_model.h"

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>

namespace crash_trials {

namespace fs = std::filesystem;

namespace {

// Calls that change a file in ways the model does not follow; none of the saves makes them.
const std::set<std::string> kUnfollowedChanges = {
    "writev", "pwritev", "pwritev2", "truncate", "fallocate", "link", "linkat", "symlink",
    "symlinkat", "copy_file_range", "sendfile", "mkdir", "mkdirat", "rmdir",
};

bool hasFlag(const SyscallArgument& flags, const char* flag) { return flags.text.find(flag) != std::string::npos; }

}  // namespace

// Every starting file gets a node whose live and durable bytes agree. The directory is made
// canonical since later paths are matched against it by their text.
PowerLossModel::PowerLossModel(const fs::path& dir, const DirectoryFiles& files) : dir_(fs::weakly_canonical(dir)) {
    for (const auto& [name, bytes] : files) {
        initialNames_[name] = static_cast<int>(nodes_.size());
        nodes_.push_back({bytes, bytes});
    }
    liveNames_ = initialNames_;
}

// Only direct children have a name here: for /saves, the path /saves/./db gives db, while
// /saves/sub/db and /saves itself give an empty string, which callers take as lying elsewhere.
std::string PowerLossModel::nameIn(const std::string& path) const {
    const fs::path p = fs::path(path).lexically_normal();
    return p.parent_path() == dir_ ? p.filename().string() : std::string();
}

bool PowerLossModel::isTheDirectory(const std::string& path) const {
    return fs::path(path).lexically_normal() == dir_;
}

// The file is found by the path logged with the descriptor, not by its number, so a write is
// followed even when its open was not in the log.
int PowerLossModel::nodeOf(const SyscallArgument& descriptor) const {
    if (!descriptor.path) return -1;
    const auto it = liveNames_.find(nameIn(*descriptor.path));
    return it == liveNames_.end() ? -1 : it->second;
}

// An index past the arguments, such as 99, means the call has no directory argument; a relative
// path is then taken against this process's own working directory. An argument that is no string
// gives an empty path, which nameIn places outside the directory.
std::string PowerLossModel::resolved(const Syscall& call, std::size_t pathIndex, std::size_t dirIndex) {
    if (pathIndex >= call.args.size() || !call.args[pathIndex].bytes) return {};
    const std::string& path = *call.args[pathIndex].bytes;
    if (!path.empty() && path.front() == '/') return path;
    if (dirIndex < call.args.size() && call.args[dirIndex].path) return *call.args[dirIndex].path + "/" + path;
    return (fs::current_path() / path).string();
}

bool PowerLossModel::apply(const Syscall& call, std::string& why) {
    if (call.result < 0) return true;  // a call that failed changed nothing
    const std::string& name = call.name;
    if (name == "open") return applyOpen(call, 1, why);
    if (name == "openat") return applyOpen(call, 2, why);
    // An index past the arguments tells applyOpen that there are no flags to read, and that the
    // file is both created and truncated.
    if (name == "creat") return applyOpen(call, 99, why);
    if (name == "write") return applyWrite(call, false, why);
    if (name == "pwrite64") return applyWrite(call, true, why);
    if (name == "fsync" || name == "fdatasync") {
        applySync(call);
        return true;
    }
    if (name == "rename") return applyRename(resolved(call, 0, 99), resolved(call, 1, 99), why);
    if (name == "renameat" || name == "renameat2") return applyRename(resolved(call, 1, 0), resolved(call, 3, 2), why);
    if (name == "unlink") {
        applyUnlink(resolved(call, 0, 99));
        return true;
    }
    if (name == "unlinkat") {
        applyUnlink(resolved(call, 1, 0));
        return true;
    }
    if (!call.args.empty()) {
        const int fd = descriptorOf(call.args[0]);
        // The result of lseek is the new offset from the start, so the way the seek was expressed
        // need not be looked at.
        if (name == "lseek" && open_.count(fd)) open_[fd].offset = static_cast<std::size_t>(call.result);
        if (name == "close") open_.erase(fd);
        if (name == "ftruncate") {
            if (const int node = nodeOf(call.args[0]); node >= 0 && call.args.size() > 1) {
                // Only the live bytes change, cut or padded with zeros; the durable ones keep
                // their old length until the next sync.
                nodes_[node].live.resize(std::stoull(call.args[1].text));
            }
        }
    }
    if (kUnfollowedChanges.count(name)) {
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            // Each argument is tried both as a descriptor with a path and as a path string,
            // relative to the argument before it. A call that touches only other places passes.
            const std::string path = call.args[i].path ? *call.args[i].path : resolved(call, i, i == 0 ? 99 : i - 1);
            if (!nameIn(path).empty()) {
                why = name + " on " + path + " is not followed by the model";
                return false;
            }
        }
    }
    return true;
}

bool PowerLossModel::applyOpen(const Syscall& call, std::size_t flagsIndex, std::string& why) {
    // The path comes from the returned descriptor, so no relative path has to be resolved. Opening
    // the directory itself yields no name and is ignored.
    if (!call.resultPath) return true;
    const std::string name = nameIn(*call.resultPath);
    if (name.empty()) return true;
    const bool creat = flagsIndex >= call.args.size();
    const bool creates = creat || hasFlag(call.args[flagsIndex], "O_CREAT");
    const bool truncates = creat || hasFlag(call.args[flagsIndex], "O_TRUNC");
    auto it = liveNames_.find(name);
    if (it == liveNames_.end()) {
        if (!creates) {
            why = "opened " + name + ", which the model does not hold";
            return false;
        }
        const int node = static_cast<int>(nodes_.size());
        nodes_.push_back({});
        // A new file is a pending name bound to an empty node: a power loss may lose the name, or
        // keep it with no bytes.
        changes_.push_back({NameChange::Kind::bind, name, {}, node});
        it = liveNames_.emplace(name, node).first;
    }
    // Truncation empties the live bytes alone, so the content of the last sync can still survive.
    if (truncates) nodes_[it->second].live.clear();
    open_[static_cast<int>(call.result)] = {0, !creat && hasFlag(call.args[flagsIndex], "O_APPEND")};
    return true;
}

bool PowerLossModel::applyWrite(const Syscall& call, bool positioned, std::string& why) {
    if (call.args.size() < 3) return true;
    const int node = nodeOf(call.args[0]);
    if (node < 0) return true;
    const SyscallArgument& data = call.args[1];
    const auto written = static_cast<std::size_t>(call.result);
    // The result may be smaller than the buffer, and only that many bytes are applied; fewer
    // logged bytes than written would leave the content unknown, so the call is refused.
    if (!data.bytes || data.bytes->size() < written) {
        why = call.name + " to " + *call.args[0].path + " was logged cut short";
        return false;
    }
    std::string& live = nodes_[node].live;
    OpenFile& file = open_[descriptorOf(call.args[0])];
    // A positioned write takes its offset from the fourth argument and leaves the descriptor's own
    // offset alone; an appending one goes to the current end.
    const std::size_t at = positioned ? std::stoull(call.args[3].text) : (file.append ? live.size() : file.offset);
    // A write past the end leaves a gap of zeros: 2 bytes at offset 6 of a 4-byte file make it 8
    // long, with bytes 4 and 5 zero.
    if (live.size() < at + written) live.resize(at + written, '\0');
    live.replace(at, written, data.bytes->substr(0, written));
    if (!positioned) file.offset = at + written;
    return true;
}

void PowerLossModel::applySync(const Syscall& call) {
    if (call.args.empty() || !call.args[0].path) return;
    if (isTheDirectory(*call.args[0].path)) {
        // Changes are made durable as a whole prefix of the log, so a count is enough to mark
        // them. File bytes are untouched: a synced name can still lead to an empty file.
        synced_ = changes_.size();
    } else if (const int node = nodeOf(call.args[0]); node >= 0) {
        nodes_[node].durable = nodes_[node].live;
    }
}

bool PowerLossModel::applyRename(const std::string& from, const std::string& to, std::string& why) {
    const std::string oldName = nameIn(from);
    const std::string newName = nameIn(to);
    if (oldName.empty() && newName.empty()) return true;
    // A file moving in or out has contents or a fate the model cannot tell, so this is an error,
    // unlike a rename wholly elsewhere.
    if (oldName.empty() || newName.empty() || !liveNames_.count(oldName)) {
        why = "a rename from " + from + " to " + to + " crosses the directory's edge";
        return false;
    }
    // The node number goes into the log, so that replaying the move without the file's creation
    // still finds the right bytes.
    const NameChange change{NameChange::Kind::move, oldName, newName, liveNames_.at(oldName)};
    changes_.push_back(change);
    applyChange(liveNames_, change);
    return true;
}

void PowerLossModel::applyUnlink(const std::string& path) {
    const std::string name = nameIn(path);
    if (name.empty() || !liveNames_.count(name)) return;
    const NameChange change{NameChange::Kind::unbind, name, {}, -1};
    changes_.push_back(change);
    applyChange(liveNames_, change);
}

void PowerLossModel::applyChange(std::map<std::string, int>& names, const NameChange& change) {
    switch (change.kind) {
        case NameChange::Kind::bind:
            names[change.name] = change.node;
            break;
        case NameChange::Kind::unbind:
            names.erase(change.name);
            break;
        case NameChange::Kind::move:
            // The file takes its new name even where its old one never reached the disk.
            if (const auto it = names.find(change.name); it != names.end() && it->second == change.node) names.erase(it);
            // A file that already had this name loses it, but its node stays in nodes_, so states
            // from before the move can still show its bytes.
            names[change.to] = change.node;
            break;
    }
}

DirectoryFiles PowerLossModel::filesNamed(const std::map<std::string, int>& names) const {
    DirectoryFiles files;
    for (const auto& [name, node] : names) files[name] = nodes_[node].durable;
    return files;
}

// Starts from the initial names with the synced changes applied. With 3 pending changes, the kept
// order gives 4 states, from none applied to all 3, and any order gives 8.
std::vector<DirectoryFiles> PowerLossModel::survivingStates(NameOrder order) const {
    std::map<std::string, int> synced = initialNames_;
    for (std::size_t i = 0; i < synced_; ++i) applyChange(synced, changes_[i]);
    const std::size_t unsynced = changes_.size() - synced_;
    std::vector<DirectoryFiles> states;
    if (order == NameOrder::kept) {
        for (std::size_t i = synced_;; ++i) {
            states.push_back(filesNamed(synced));
            if (i == changes_.size()) break;
            applyChange(synced, changes_[i]);
        }
        return states;
    }
    // Every subset of the unsynced changes, each applied in its order (a move whose file
    // was never named is no change). A save makes a handful between two syncs.
    constexpr std::size_t kMostUnsynced = 16;
    // The number of states doubles with each change, and 16 already make 65536.
    if (unsynced > kMostUnsynced) throw std::length_error("too many unsynced name changes to try every subset");
    // Bit i of the subset stands for pending change i, and subset 0 comes first, as the header
    // promises. For an atomic save with pending creation and rename, subset 1 has the old file
    // beside the temporary, and subset 2 has the new file under its final name.
    for (std::size_t subset = 0; subset < (std::size_t{1} << unsynced); ++subset) {
        std::map<std::string, int> names = synced;
        for (std::size_t i = 0; i < unsynced; ++i) {
            if (subset & (std::size_t{1} << i)) applyChange(names, changes_[synced_ + i]);
        }
        states.push_back(filesNamed(names));
    }
    return states;
}

DirectoryFiles PowerLossModel::liveFiles() const {
    DirectoryFiles files;
    for (const auto& [name, node] : liveNames_) files[name] = nodes_[node].live;
    return files;
}

DirectoryFiles filesIn(const fs::path& dir) {
    DirectoryFiles files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Whatever the directory held before is deleted, subdirectories included.
void layFiles(const fs::path& dir, const DirectoryFiles& files) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

}  // namespace crash_trials
