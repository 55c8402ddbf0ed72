#pragma once
// A child process talked to as a bot talks to the live mode: one line in through a pipe to
// its standard input, one line back through a pipe from its standard output.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

class PipedChild {
public:
    explicit PipedChild(const std::vector<std::string>& argv) {
        std::signal(SIGPIPE, SIG_IGN);
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fdopen(fromChild[0], "r");
        if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
    }
    ~PipedChild() {
        if (in_ >= 0) close(in_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        if (out_) std::fclose(out_);
    }
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    // Sends one line (without its newline) and reads the one line that answers it.
    const std::string& ask(const std::string& line) {
        const std::string sent = line + "\n";
        if (write(in_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) throw std::runtime_error("write");
        answer_.clear();
        for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';) answer_.push_back(static_cast<char>(c));
        return answer_;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    std::FILE* out_ = nullptr;
    std::string answer_;
};

}  // namespace bench
