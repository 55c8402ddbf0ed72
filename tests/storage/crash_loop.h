#pragma once
// Kills a child process that writes in a loop at chosen moments, to show that a crash in
// the middle of a write never leaves a broken file behind.
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimble_test {

// `rounds` times: fork a child that runs `writeForever` (it never returns), let it run for
// a random 0 to `maxRunMicroseconds` (fixed seed), SIGKILL it, then call `check`.
inline void killWritersAtRandomMoments(int rounds, int maxRunMicroseconds, const std::function<void()>& writeForever,
                                       const std::function<void(int round)>& check) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> runFor(0, maxRunMicroseconds);
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) {
            writeForever();
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(runFor(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
        check(round);
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace brimble_test
