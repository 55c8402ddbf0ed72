// The messages on standard error: the program's name first when it has given one, one
// whole line each, whichever thread writes it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/diagnostics.h"

namespace {

class DiagnosticTest : public ::testing::Test {
protected:
    // The name is shared by the whole process, so one left set would appear in front of messages
    // in later tests.
    void TearDown() override { engine::setProgramName(""); }
};

TEST_F(DiagnosticTest, AMessageIsOneLineAfterTheProgramsName) {
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"tower", "tower: cannot save notes.txt (disk full); 3 left\n"},
        {"", "cannot save notes.txt (disk full); 3 left\n"},  // no name given: the message alone
    };
    // The empty name comes after "tower", so the second case also shows that a name can be taken
    // away again.
    for (const auto& c : cases) {
        engine::setProgramName(c.name);
        testing::internal::CaptureStderr();
        // The message ends with the statement: the temporary is destroyed there, and the line must
        // be out before the capture is read.
        engine::Diagnostic() << "cannot save " << std::string("notes.txt") << " (disk full); " << 3 << " left";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << "name '" << c.name << "'";
    }
}

TEST_F(DiagnosticTest, MessagesOfThreadsNeverMixWithinALine) {
    engine::setProgramName("tower");
    constexpr int kThreads = 4, kMessages = 200;
    // Long lines give the threads more chance to cut into each other if a message were written in
    // pieces.
    const std::string filler(120, '.');
    testing::internal::CaptureStderr();
    {
        // The jthreads join when the vector leaves this block, so all writing has ended before the
        // capture is read.
        std::vector<std::jthread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([t, &filler] {
                for (int m = 0; m < kMessages; ++m) engine::Diagnostic() << "thread " << t << filler << m;
            });
        }
    }
    std::istringstream said(testing::internal::GetCapturedStderr());
    // Threads finish in no fixed order, so the lines are compared as sets. Thread and message
    // number make each of the 800 lines distinct, and a mixed line would match none of them.
    std::set<std::string> expected, seen;
    for (int t = 0; t < kThreads; ++t) {
        for (int m = 0; m < kMessages; ++m) expected.insert("tower: thread " + std::to_string(t) + filler + std::to_string(m));
    }
    for (std::string line; std::getline(said, line);) seen.insert(line);
    EXPECT_EQ(seen, expected);
}

}  // namespace
