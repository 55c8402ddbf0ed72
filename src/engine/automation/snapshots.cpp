#include "engine/automation/snapshots.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/base/base64.h"
#include "engine/base/bounded_read.h"
#include "engine/base/diagnostics.h"
#include "engine/core/engine.h"
#include "engine/net/http.h"

namespace engine {

namespace {

// What the session's processes tell the one it was started as.
enum class Status : std::int32_t {
    front = 1,     // value: the pid now running the session
    handover = 2,  // the running session is about to end for a restore
    end = 3,       // value: the session's exit code
};
struct StatusMessage {
    Status kind;
    std::int32_t value;
};

// A kept copy's wake-up: 'W' and the continuation, or 'D' (dropped: a snapshot of its name
// replaced it).
constexpr char kWake = 'W';
constexpr char kDrop = 'D';

constexpr std::size_t kSaveLimit = 64u << 20;  // a data directory's file larger than this is no save

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int openPidfd(int pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// The status channel is a socket of whole messages (each is taken whole, whichever of the
// session's processes sends it). A `front` message carries a pidfd of the process that
// sends it: the process it was started as cannot open one itself by the pid, since a
// session that goes on quickly may have ended, and been reaped by the kept copy that made
// it, before that process reads the message; a pidfd that was handed over still tells the
// end of the process it was opened for, however late it is looked at.
void tell(int statusFd, Status kind, int value, int passFd = -1) {
    StatusMessage message{kind, value};
    iovec part{&message, sizeof message};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (passFd >= 0) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* attached = CMSG_FIRSTHDR(&header);
        attached->cmsg_level = SOL_SOCKET;
        attached->cmsg_type = SCM_RIGHTS;
        attached->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(attached), &passFd, sizeof(int));
    }
    while (::sendmsg(statusFd, &header, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// This process as the one running the session.
void tellFront(int statusFd) {
    const int self = openPidfd(::getpid());
    tell(statusFd, Status::front, ::getpid(), self);
    if (self >= 0) ::close(self);
}

// One message, with the pidfd it carries (or -1); false at the end of the channel.
bool hear(int statusFd, StatusMessage& message, int& passedFd) {
    passedFd = -1;
    iovec part{&message, sizeof message};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t n;
    while ((n = ::recvmsg(statusFd, &header, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    for (cmsghdr* attached = CMSG_FIRSTHDR(&header); attached; attached = CMSG_NXTHDR(&header, attached)) {
        if (attached->cmsg_level != SOL_SOCKET || attached->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t count = (attached->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(attached) + i * sizeof(int), sizeof(int));
            if (passedFd < 0) passedFd = fd;
            else ::close(fd);
        }
    }
    if (n != static_cast<ssize_t>(sizeof message)) {
        if (passedFd >= 0) ::close(passedFd), passedFd = -1;
        return false;
    }
    return true;
}

volatile std::sig_atomic_t stopSignal = 0;
void noteStopSignal(int signal) { stopSignal = signal; }

// The process the session was started as, once it has handed the session on: it waits
// for the session's end and exits with its code; a stop signal goes on to the session.
[[noreturn]] void supervise(int statusRead, int firstFront, const std::string& fifoDir) {
    std::signal(SIGTERM, noteStopSignal);
    std::signal(SIGINT, noteStopSignal);
    int front = firstFront;
    int frontFd = openPidfd(front);
    std::optional<int> exitCode;
    bool passedOn = false;  // the stop signal, to the session, which then ends
    for (;;) {
        if (stopSignal != 0 && !passedOn && front > 0) passedOn = ::kill(front, stopSignal) == 0;
        pollfd watched[2] = {{statusRead, POLLIN, 0}, {frontFd, POLLIN, 0}};
        const int ready = ::poll(watched, frontFd >= 0 ? 2 : 1, -1);
        if (ready < 0) continue;  // a signal: looked at above
        if (watched[0].revents != 0) {
            StatusMessage message{};
            int passedFd = -1;
            if (!hear(statusRead, message, passedFd)) break;
            if (message.kind == Status::front) {
                if (frontFd >= 0) ::close(frontFd);
                front = message.value;
                frontFd = passedFd >= 0 ? passedFd : openPidfd(front);
            } else if (message.kind == Status::handover) {
                if (frontFd >= 0) ::close(frontFd);
                frontFd = -1;
                front = 0;
            } else if (message.kind == Status::end) {
                exitCode = message.value;
            }
            if (passedFd >= 0 && passedFd != frontFd) ::close(passedFd);
            continue;
        }
        if (frontFd >= 0 && watched[1].revents != 0) break;  // the session's process has ended
    }
    std::error_code ignored;
    std::filesystem::remove_all(fifoDir, ignored);
    if (stopSignal != 0) {
        std::signal(stopSignal, SIG_DFL);
        ::raise(stopSignal);
    }
    if (!exitCode) Diagnostic() << "the session ended without its exit code";
    ::_exit(exitCode.value_or(1));
}

// Reads the continuation a kept copy hands its spare; nothing when the kept copy has
// ended (dropped, or the session is over) before it was restored.
std::optional<std::string> awaitHandOver(int from) {
    std::uint64_t size = 0;
    if (!readAll(from, &size, sizeof size)) return std::nullopt;
    std::string text(size, '\0');
    if (!readAll(from, text.data(), text.size())) return std::nullopt;
    return text;
}

void flushEverything() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

}  // namespace

Snapshots::Snapshots(Engine& engine, std::filesystem::path dataDir, std::vector<std::string> untouched)
    : engine_(engine), dataDir_(std::move(dataDir)), untouched_(std::move(untouched)) {}

bool Snapshots::superviseFromHere(std::string& error) {
    int status[2];
    int life[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, status) != 0)
        return error = "cannot make a socket", false;
    if (::pipe(life) != 0) {
        ::close(status[0]), ::close(status[1]);
        return error = "cannot make a pipe", false;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "snapshots-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        for (int fd : {status[0], status[1], life[0], life[1]}) ::close(fd);
        return error = "cannot make a directory for the snapshots", false;
    }
    flushEverything();
    const int child = ::fork();
    if (child < 0) {
        for (int fd : {status[0], status[1], life[0], life[1]}) ::close(fd);
        std::filesystem::remove(dir);
        return error = "cannot fork", false;
    }
    if (child > 0) {
        ::close(status[1]);
        ::close(life[0]);
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        supervise(status[0], child, dir);  // life[1] closes as this process exits
    }
    ::close(status[0]);
    ::close(life[1]);
    statusFd_ = status[1];
    lifeFd_ = life[0];
    fifoDir_ = dir;
    supervised_ = true;
    return true;
}

bool Snapshots::readSaves(std::vector<SavedFile>& saves, std::string& error) const {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_, failed)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (std::find(untouched_.begin(), untouched_.end(), name) != untouched_.end()) continue;
        std::error_code typeError;
        if (!std::filesystem::is_regular_file(entry.path(), typeError)) continue;
        const BoundedRead read = readBoundedFile(entry.path(), kSaveLimit);
        if (!read.text) return error = "cannot read " + entry.path().string() + " for the snapshot", false;
        saves.push_back({name, *read.text});
    }
    if (failed) return error = "cannot read the data directory " + dataDir_.string(), false;
    return true;
}

// In place, so that a connection the game holds open to one of them (the level records)
// goes on reading the file it has open.
void Snapshots::writeSaves(const std::vector<SavedFile>& saves) const {
    std::vector<SavedFile> now;
    std::string ignored;
    readSaves(now, ignored);
    for (const SavedFile& file : now) {
        const bool kept = std::any_of(saves.begin(), saves.end(), [&](const SavedFile& s) { return s.name == file.name; });
        std::error_code error;
        if (!kept) std::filesystem::remove(dataDir_ / file.name, error);
    }
    for (const SavedFile& file : saves) {
        const std::string path = (dataDir_ / file.name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && writeAll(fd, file.bytes.data(), file.bytes.size()) &&
                             ::ftruncate(fd, static_cast<off_t>(file.bytes.size())) == 0;
        if (fd >= 0) ::close(fd);
        if (!written) Diagnostic() << "cannot write " << path << " back as the snapshot had it";
    }
}

std::string Snapshots::encodeRegistry() const {
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [name, k] : kept_) kept[name] = {k.pid, k.fifo};
    return kept.dump();
}

void Snapshots::decodeRegistry(const std::string& text) {
    kept_.clear();
    const nlohmann::json kept = nlohmann::json::parse(text, nullptr, false);
    if (!kept.is_object()) return;
    for (const auto& [name, k] : kept.items()) kept_[name] = Kept{k[0].get<int>(), k[1].get<std::string>()};
}

void Snapshots::drop(const Kept& kept) const {
    const int fd = ::open(kept.fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    writeAll(fd, &kDrop, 1);
    ::close(fd);
}

SnapshotOutcome Snapshots::take(const std::string& name) {
    SnapshotOutcome outcome;
    if (!kept_.count(name) && kept_.size() >= kSnapshotLimit) {
        outcome.error = "too many snapshots (" + std::to_string(kSnapshotLimit) +
                        "); take one again under a name in use to replace it";
        return outcome;
    }
    if (engine_.http().transferRunning()) {
        outcome.error = "a network request is under way: a snapshot waits until it has its answer";
        return outcome;
    }
    std::string error;
    if (!supervised_ && !superviseFromHere(error)) return outcome.error = error, outcome;
    std::vector<SavedFile> saves;
    if (!readSaves(saves, error)) return outcome.error = error, outcome;
    std::vector<std::uint64_t> marks;
    for (RewindableOutput* output : outputs_) marks.push_back(output->writtenBytes());

    std::string fifo;
    for (;;) {
        fifo = fifoDir_ + "/" + std::to_string(::getpid()) + "-" + std::to_string(++made_);
        if (::mkfifo(fifo.c_str(), 0600) == 0) break;
        if (errno != EEXIST) return outcome.error = "cannot make the snapshot's pipe " + fifo, outcome;
    }
    // Opened before the fork: the copy reads it from its first moment, so a restore that
    // comes at once finds it.
    const int wake = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    if (wake < 0) {
        ::unlink(fifo.c_str());
        return outcome.error = "cannot open the snapshot's pipe " + fifo, outcome;
    }
    flushEverything();
    const int child = ::fork();
    if (child < 0) {
        ::close(wake);
        ::unlink(fifo.c_str());
        return outcome.error = "cannot fork", outcome;
    }
    if (child == 0) {
        outcome.continuation = keepUntilWoken(wake, fifo, saves, marks);
        return outcome;
    }
    ::close(wake);
    if (auto old = kept_.find(name); old != kept_.end()) drop(old->second);
    kept_[name] = Kept{child, fifo};
    return outcome;
}

// The kept copy keeps a spare copy of itself ready, made before any restore asks for it,
// so that a restore wakes a process that is already there instead of waiting for a fork.
std::string Snapshots::keepUntilWoken(int wake, const std::string& fifo, const std::vector<SavedFile>& saves,
                                      const std::vector<std::uint64_t>& marks) {
    std::signal(SIGCHLD, SIG_IGN);  // the copies it makes are never waited for
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_IGN);   // a ^C goes to the whole group; the session's start passes it on
    for (;;) {
        int handOver[2];
        const int spare = ::pipe(handOver) == 0 ? ::fork() : -1;
        if (spare == 0) {
            ::close(wake);
            ::close(handOver[1]);
            const std::optional<std::string> text = awaitHandOver(handOver[0]);
            if (!text) ::_exit(0);
            ::close(handOver[0]);
            return goOn(*text, saves, marks);
        }
        if (spare < 0) break;  // no spare can be made: the snapshot is no longer kept
        ::close(handOver[0]);
        std::optional<std::string> text;
        while (!text) {
            pollfd watched[2] = {{wake, POLLIN, 0}, {lifeFd_, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) continue;
            if (watched[1].revents != 0) break;  // the session has ended
            char kind = 0;
            std::uint64_t size = 0;
            if (!readAll(wake, &kind, 1) || kind != kWake || !readAll(wake, &size, sizeof size)) break;
            text.emplace(size, '\0');
            if (!readAll(wake, text->data(), text->size())) text.reset();
            if (!text) break;
        }
        if (!text) break;
        const std::uint64_t size = text->size();
        writeAll(handOver[1], &size, sizeof size);
        writeAll(handOver[1], text->data(), text->size());
        ::close(handOver[1]);  // the spare goes on with the session; a new one is made
    }
    ::unlink(fifo.c_str());
    ::_exit(0);  // its spare reads the end of its pipe and ends too
}

std::string Snapshots::goOn(const std::string& text, const std::vector<SavedFile>& saves,
                            const std::vector<std::uint64_t>& marks) {
    std::signal(SIGCHLD, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    writeSaves(saves);
    for (std::size_t i = 0; i < outputs_.size() && i < marks.size(); ++i) outputs_[i]->rewindTo(marks[i]);
    tellFront(statusFd_);
    const nlohmann::json handed = nlohmann::json::parse(text, nullptr, false);
    if (!handed.is_object()) ::_exit(1);
    decodeRegistry(handed.value("kept", std::string("{}")));
    made_ = handed.value("made", made_);
    return base64Decode(handed.value("go", std::string())).value_or("");
}

std::string Snapshots::restore(const std::string& name, const std::string& continuation) {
    auto found = kept_.find(name);
    if (found == kept_.end()) return "no snapshot is called '" + name + "'";
    const nlohmann::json handed = {{"kept", encodeRegistry()}, {"made", made_}, {"go", base64Encode(continuation)}};
    const std::string text = handed.dump();
    const int fd = ::open(found->second.fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "the snapshot '" + name + "' is no longer kept";
    flushEverything();
    tell(statusFd_, Status::handover, 0);
    const std::uint64_t size = text.size();
    ::fcntl(fd, F_SETFL, 0);  // blocking from here: the whole wake-up goes in
    const bool sent = writeAll(fd, &kWake, 1) && writeAll(fd, &size, sizeof size) && writeAll(fd, text.data(), size);
    ::close(fd);
    if (!sent) {
        tellFront(statusFd_);
        return "the snapshot '" + name + "' could not be woken";
    }
    ::_exit(0);  // the snapshot's copy goes on with the session; this one leaves nothing behind
}

void Snapshots::finish(int exitCode) {
    if (!supervised_) return;
    flushEverything();
    tell(statusFd_, Status::end, exitCode);
}

}  // namespace engine
