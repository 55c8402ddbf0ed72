// The trace streams every event to its file as it happens; memory keeps a bounded window.
#include "engine/base/trace.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "harness/temp_dir.h"

namespace {

TEST(TraceWindow, MemoryStaysBoundedWhileTheFileKeepsEveryEvent) {
    harness::TempDir temp;
    const auto file = temp.path() / "trace.jsonl";
    engine::Trace trace;
    ASSERT_TRUE(trace.openFile(file));
    // More than three windows' worth, and not a whole multiple, so old events must be let go
    // several times.
    const std::size_t total = engine::Trace::kDefaultMemoryWindow * 3 + 7;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < total; ++i) {
        trace.emit("sound", {{"n", i}});
        // Measured after each event, because the limit must hold all the time and not only at the
        // end.
        largest = std::max(largest, trace.events().size());
        if (i == 10) {
            // Already on disk, before the trace is closed: a killed run keeps it.
            std::ifstream early(file);
            std::string line;
            std::size_t lines = 0;
            while (std::getline(early, line)) ++lines;
            // Events 0 to 10 have been emitted, and each is one line.
            EXPECT_EQ(lines, 11u);
        }
    }
    EXPECT_LE(largest, engine::Trace::kDefaultMemoryWindow);
    EXPECT_EQ(trace.events().back()["n"], total - 1) << "the window holds the most recent events";

    std::ifstream in(file);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) EXPECT_EQ(nlohmann::json::parse(line)["n"], lines++);
    // Together with the check on each line, this shows that the file has no gap, repeat or change
    // of order.
    EXPECT_EQ(lines, total);
}

TEST(TraceWindow, ATestMayWidenTheWindow) {
    engine::Trace trace;
    trace.setMemoryWindow(engine::Trace::kTestMemoryWindow);
    for (int i = 0; i < 5000; ++i) trace.emit("sound");
    // All 5000 are still in memory, so the widened window is at least that large.
    EXPECT_EQ(trace.events().size(), 5000u);
    // Asking for 0 is raised to the smallest size, 4.
    trace.setMemoryWindow(0);
    EXPECT_EQ(trace.memoryWindow(), 4u) << "never so small that nothing is kept";
}

}  // namespace
