// The store's rating page and the mail composer: which package names are taken, and what
// each traces (headless, nothing is opened).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/trace.h"
#include "engine/platform/device.h"
#include "game/promotion/store_and_mail.h"

namespace {

using nlohmann::json;

// Calls the store page and mail functions on a headless device and reads the shared trace to see
// what they let through. A refused package name leaves no event, and accepted calls appear in call
// order, so the trace can be compared with the list of names expected to pass.
constexpr const char* kStorePage = "https://store.example.org/details?id={package}";

// A name needs at least two parts joined by dots, none of them empty. Characters that could change
// the address it is put into, such as a slash, an ampersand or a space, are refused, and so are
// letters beyond ASCII.
TEST(StoreAndMail, StoreTakesOnlyPlainReverseDomainPackageNames) {
    const struct {
        const char* package;
        bool valid;
    } cases[] = {
        {"org.example.brimble", true},
        {"com.Example_2.Game", true},
        {"brimble", false},
        {"", false},
        {".org.example", false},
        {"org.example.", false},
        {"org..example", false},
        {"org.example/../../x", false},
        {"org.example&id=1", false},
        {"org.example brimble", false},
        {"org.exämple", false},
    };
    engine::Trace trace;
    engine::Device device(true, trace);
    const std::vector<std::string> stores = {"google", "amazon"};
    std::vector<std::string> accepted;
    for (const auto& c : cases) {
        game::openStorePage(device, trace, kStorePage, c.package, stores);
        if (c.valid) accepted.push_back(c.package);
    }
    const auto events = trace.eventsNamed("store");
    // The loop below indexes both lists together, so the sizes must agree first. A name wrongly
    // accepted or refused shows up here as a different count.
    ASSERT_EQ(events.size(), accepted.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["package"], accepted[i]);
        EXPECT_EQ(events[i]["stores"], json(stores));
    }
}

// The HTML body comes back with its tags as given, and the last argument alone decides how the
// mail is marked.
TEST(StoreAndMail, MailIsRecordedWithSubjectBodyAndKind) {
    engine::Trace trace;
    engine::Device device(true, trace);
    game::openMailComposer(device, trace, "Brimble", "<b>I scored 1,200</b>", true);
    game::openMailComposer(device, trace, "Plain", "line one\nline two", false);
    const auto events = trace.eventsNamed("mail");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["subject"], "Brimble");
    EXPECT_EQ(events[0]["body"], "<b>I scored 1,200</b>");
    EXPECT_EQ(events[0]["isHtml"], true);
    EXPECT_EQ(events[1]["isHtml"], false);
}

}  // namespace
