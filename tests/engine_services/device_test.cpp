// Device services: which addresses open; headless runs record them and open nothing, window runs hand the address to xdg-open as one argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/device.h"
#include "engine/base/trace.h"
#include "harness/temp_dir.h"

namespace {

using engine::Device;
using nlohmann::json;

// Checks which addresses the device service accepts and what becomes of them. The headless tests
// run one shared table through openUrl and openUntraced, which apply the same rule, though only
// openUrl leaves a "url" event. The window tests put a script named xdg-open first on PATH, let
// Device start it, and poll the file the script writes to see what really arrived.
struct UrlCase {
    const char* url;
    bool opens;
};

// The scheme is matched without regard to case, and mailto needs something after the colon. A good
// scheme is not enough: the refused https rows contain a space, backquotes, double quotes or a
// bar. The last row is refused because the address does not start with its scheme, and an opener
// could read it as an option.
const UrlCase kUrlCases[] = {
    {"https://example.org/game", true},
    {"http://example.org/share?text=I%20won", true},
    {"mailto:friend@example.org?subject=Hi", true},
    {"MAILTO:friend@example.org", true},
    {"ftp://example.org/file", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"data:text/html,hi", false},
    {"mailto:", false},
    {"relative/page.html", false},
    {"/absolute/path", false},
    {"", false},
    {"https://example.org/ ; rm -rf ~", false},
    {"https://example.org/`reboot`", false},
    {"https://example.org/\"quoted\"", false},
    {"https://example.org/a|b", false},
    {"$(reboot)", false},
    {"-n http://example.org", false},
};

TEST(DeviceHeadless, OpensOnlyWebAndMailAddressesAndRecordsThem) {
    engine::Trace trace;
    Device device(true, trace);
    std::vector<std::string> opened;
    for (const UrlCase& c : kUrlCases) {
        EXPECT_EQ(device.openUrl(c.url), c.opens) << c.url;
        // Kept in table order, so the comparison below checks the order of the events as well as
        // their number: four accepted rows, four events.
        if (c.opens) opened.push_back(c.url);
    }
    const auto events = trace.eventsNamed("url");
    ASSERT_EQ(events.size(), opened.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["url"], opened[i]);
    EXPECT_EQ(trace.events().size(), opened.size()) << "nothing else is traced";
}

TEST(DeviceHeadless, UntracedOpeningTakesTheSameAddressesAndTracesNothing) {
    engine::Trace trace;
    Device device(true, trace);
    for (const UrlCase& c : kUrlCases) EXPECT_EQ(device.openUntraced(c.url), c.opens) << c.url;
    EXPECT_TRUE(trace.events().empty());
}

// Window mode with a stand-in xdg-open on PATH that writes down the arguments it got.
class DeviceWindowTest : public ::testing::Test {
protected:
    harness::TempDir dir;
    std::string savedPath;
    std::filesystem::path log;

    void SetUp() override {
        const char* path = std::getenv("PATH");
        // getenv gives null for an unset variable, and a string must not be built from null.
        savedPath = path ? path : "";
        log = dir.path() / "opened.txt";
        const auto opener = dir.path() / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
        // Without execute permission the script could not be started by name.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        // The temporary directory goes in front so that the script is found before any installed
        // xdg-open.
        setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);
    }
    // PATH belongs to the whole process, so a changed value would leak into later tests.
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // Device does not wait for the opener, so the log is reread every 10 ms for about three
    // seconds. On a timeout the lines found so far are returned, and the caller's comparison
    // fails.
    std::vector<std::string> openedLines(std::size_t expected) {
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i) {
            lines.clear();
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }
};

TEST_F(DeviceWindowTest, AddressesReachTheOpenerAsOneArgumentAndAreTraced) {
    engine::Trace trace;
    Device device(false, trace);
    // A shell would act on & and $(id); their unchanged arrival in the log shows that none handled
    // the address.
    ASSERT_TRUE(device.openUrl("https://example.org/a?b=1&c=$(id)"));
    ASSERT_TRUE(device.openUntraced("https://store.example.org/details?id=org.example.brimble"));
    ASSERT_TRUE(device.openUntraced("mailto:?subject=Hi%20there&body=Tower%20%26%20stars"));
    EXPECT_FALSE(device.openUrl("file:///etc/passwd"));

    // The openers run side by side, so their lines may come in any order.
    auto lines = openedLines(3);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"1|https://example.org/a?b=1&c=$(id)",
                                               "1|https://store.example.org/details?id=org.example.brimble",
                                               "1|mailto:?subject=Hi%20there&body=Tower%20%26%20stars"}));
    EXPECT_EQ(trace.eventsNamed("url").size(), 1u);
    EXPECT_EQ(trace.events().size(), 1u);
}

// A replay sends nothing out: every address is traced as before, and none reaches the
// opener (a device that opens, made after it, shows the opener works).
TEST_F(DeviceWindowTest, AfterOpenNothingAddressesAreTracedAndNeverOpened) {
    engine::Trace trace;
    Device replaying(false, trace);
    replaying.openNothing();
    EXPECT_TRUE(replaying.openUrl("https://elsewhere.example.org/share"));
    EXPECT_TRUE(replaying.openUntraced("mailto:?subject=Hi"));
    EXPECT_FALSE(replaying.openUrl("file:///etc/passwd"));
    EXPECT_EQ(trace.eventsNamed("url").size(), 1u);
    engine::Trace otherTrace;
    Device opening(false, otherTrace);
    ASSERT_TRUE(opening.openUrl("https://example.org/"));
    ASSERT_EQ(openedLines(1).size(), 1u);
    // openedLines(1) returns as soon as one line is there. The pause gives a stray opener from the
    // replaying device time to add a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(openedLines(1), (std::vector<std::string>{"1|https://example.org/"}));
}

TEST_F(DeviceWindowTest, MissingOpenerIsNotAnError) {
    // PATH now holds only a directory that does not exist, so no opener can be found. The result
    // of openUrl tells whether the address was accepted, not whether a program started.
    setenv("PATH", (dir.path() / "empty").string().c_str(), 1);
    engine::Trace trace;
    Device device(false, trace);
    EXPECT_TRUE(device.openUrl("https://example.org/"));
    EXPECT_EQ(trace.eventsNamed("url").size(), 1u);
}

}  // namespace
