#pragma once
// Shared by the whole-process benchmarks: starting the game (or the bare baseline) as a
// child process, and reading its CPU time and peak memory from /proc. The game binary is
// the one built beside the benchmark, or $BRIMBLE_BENCH_BINARY (to measure another build).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/loopback_settings.h"

extern char** environ;

namespace bench {

inline std::string gameBinary() {
    const char* other = std::getenv("BRIMBLE_BENCH_BINARY");
    return other && *other ? other : BRIMBLE_BINARY;
}

inline double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A scratch directory with closed-loopback link settings: nothing leaves the machine.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-process-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
        dir_ = pattern;
        settings_ = harness::writeLinkSettings(dir_ / "links.json", harness::loopbackLinkSettings("http://127.0.0.1:9", 200));
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    // The game's usual arguments for a fresh data directory under this scratch directory.
    std::vector<std::string> gameArgs(const std::string& run) const {
        return {gameBinary(), "--data-dir", (dir_ / run / "data").string(), "--temp-dir", (dir_ / run / "temp").string(),
                "--settings", settings_.string()};
    }

private:
    std::filesystem::path dir_, settings_;
};

class Child {
public:
    // Starts argv with `env` added to this process's environment; standard output is read
    // through a pipe, standard error is dropped.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = fdopen(out[0], "r");
        if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_) std::fclose(out_);
    }

    pid_t pid() const { return pid_; }
    // The first line of standard output ("" at its end).
    std::string readLine() {
        char line[256];
        return std::fgets(line, sizeof line, out_) ? std::string(line) : std::string();
    }
    // User plus system CPU time so far, in seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // Peak resident memory so far, in MB.
    double peakMb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        }
        return 0;
    }
    // Asks it to close (SIGTERM reaches SDL as a quit) and waits; the exit status.
    int stop() {
        kill(pid_, SIGTERM);
        return wait();
    }
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    std::FILE* out_ = nullptr;
};

// "first-frame-ns N" as the game and the bare window print it, in seconds.
inline double firstFrameSeconds(const std::string& line) {
    const std::string tag = "first-frame-ns ";
    if (line.rfind(tag, 0) != 0) return -1;
    return std::stod(line.substr(tag.size())) * 1e-9;
}

}  // namespace bench
