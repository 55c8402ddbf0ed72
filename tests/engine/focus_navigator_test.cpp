// The focus of the keys: reading order of what a finger could reach, the moves among it,
// what is skipped (inactive, hidden, faded out, under a backdrop that takes every touch),
// the press as a tap, and the ring that the pointer hides.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine_fixture.h"
#include "engine/ui/alerts.h"
#include "engine/scene/input.h"

namespace {

using engine::FocusMove;
using Box = engine::DisplayObject::ContentBox;

Box box(float x, float y, float size = 20) { return {x, y, size, size, 1}; }

struct OrderCase {
    const char* what;
    std::vector<Box> boxes;
    std::vector<std::size_t> order;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.what; }

class ReadingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrder, RowsTopToBottomEachLeftToRight) { EXPECT_EQ(engine::readingOrder(GetParam().boxes), GetParam().order); }

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadingOrder,
    ::testing::Values(OrderCase{"one column", {box(50, 300), box(50, 100), box(50, 200)}, {1, 2, 0}},
                      OrderCase{"one row", {box(200, 50), box(20, 50), box(110, 50)}, {1, 2, 0}},
                      // Centres a few units apart in y still share the row: the row's own order is by x.
                      OrderCase{"a ragged row", {box(200, 54), box(20, 50), box(110, 46)}, {1, 2, 0}},
                      OrderCase{"a grid", {box(200, 100), box(20, 200), box(20, 100), box(200, 200)}, {2, 0, 1, 3}},
                      // A small button just under a tall one's centre starts a row of its own.
                      OrderCase{"rows by the lower height", {box(20, 100, 80), box(200, 115, 10)}, {0, 1}},
                      OrderCase{"nothing", {}, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct StepCase {
    FocusMove move;
    std::size_t from, to;
};

TEST(FocusStep, NextAndPreviousWrapTheArrowsStayInTheirRowAndGoToTheNearestAboveOrBelow) {
    // Reading order: a row of three (0 1 2), then a row of two under the first and last (3 4).
    const std::vector<Box> ordered = {box(20, 50), box(160, 50), box(300, 50), box(40, 150), box(290, 150)};
    const StepCase cases[] = {
        {FocusMove::next, 0, 1},  {FocusMove::next, 4, 0},     {FocusMove::previous, 0, 4},
        {FocusMove::previous, 3, 2}, {FocusMove::right, 1, 2}, {FocusMove::right, 2, 2},
        {FocusMove::left, 3, 3},  {FocusMove::left, 4, 3},     {FocusMove::down, 1, 3},
        {FocusMove::down, 2, 4},  {FocusMove::down, 4, 4},     {FocusMove::up, 4, 2},
        {FocusMove::up, 3, 0},    {FocusMove::up, 0, 0},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(engine::focusStep(ordered, c.from, c.move), c.to)
            << "from " << c.from << " by move " << static_cast<int>(c.move);
    }
}

struct RingCase {
    const char* what;
    Box thing;
    Box ring;  // its centre and size
};

TEST(RingBox, AFewUnitsClearOfTheThingAndNeverPastTheContentEdges) {
    const engine::Size content{320, 480};
    const RingCase cases[] = {
        {"in the middle", {160, 240, 40, 30, 1}, {160, 240, 46, 36, 1}},
        // A banner as wide as the content along its bottom edge: all four corners inside.
        {"along the bottom edge", {160, 455, 320, 50, 1}, {160, 453.5f, 320, 53, 1}},
        {"in the top-left corner", {18, 15, 36, 30, 1}, {19.5f, 16.5f, 39, 33, 1}},
        {"half past the right edge", {315, 100, 20, 20, 1}, {311, 100, 18, 26, 1}},
        // Smaller than a corner mark: the corners meet side by side instead of crossing.
        {"a dot", {100, 100, 4, 4, 1}, {100, 100, 12, 12, 1}},
    };
    for (const RingCase& c : cases) {
        const Box got = engine::ringBox(c.thing, content);
        const float left = got.x - got.width / 2, right = got.x + got.width / 2;
        const float top = got.y - got.height / 2, bottom = got.y + got.height / 2;
        EXPECT_GE(left, 0) << c.what;
        EXPECT_LE(right, content.width) << c.what;
        EXPECT_GE(top, 0) << c.what;
        EXPECT_LE(bottom, content.height) << c.what;
        EXPECT_NEAR(got.x, c.ring.x, 0.01) << c.what;
        EXPECT_NEAR(got.width, c.ring.width, 0.01) << c.what;
        EXPECT_NEAR(got.y, c.ring.y, 0.01) << c.what;
        EXPECT_NEAR(got.height, c.ring.height, 0.01) << c.what;
    }
}

class FocusNavigatorTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        enginetest::writePng(assets_ / "focus-corner.png", 12, 12, 255, 200, 0);
    }

    engine::ButtonPtr button(const std::string& id, float x, float y, bool active = true) {
        engine::ButtonSpec desc;
        desc.defaultFile = "red.png";
        desc.defaultSize = {40, 30};
        desc.pressedFile = "green.png";
        desc.pressedSize = {36, 26};
        desc.id = id;
        desc.onEvent = [this, id](engine::ButtonEvent& e) { events_.push_back(id + (e.isPress() ? " press" : " release")); };
        auto b = engine::Button::create(eng(), eng().stage(), desc, x, y);
        b->isActive = active;
        return b;
    }

    std::vector<std::string> targetIds() {
        std::vector<std::string> ids;
        for (engine::DisplayObject* o : ui().focus().targets()) ids.push_back(o->name);
        return ids;
    }

    // The centre and width of the ring's four corners, when it shows.
    std::optional<Box> ring() {
        const engine::DisplayObject* ring = ui().focus().ring();
        if (!ring || !ring->isShown()) return std::nullopt;
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const auto& corner : static_cast<const engine::Group*>(ring)->children()) {
            Box b = corner->contentBox();
            left = std::min(left, b.x - b.width / 2);
            right = std::max(right, b.x + b.width / 2);
            top = std::min(top, b.y - b.height / 2);
            bottom = std::max(bottom, b.y + b.height / 2);
        }
        return Box{(left + right) / 2, (top + bottom) / 2, right - left, bottom - top, 1};
    }

    std::vector<std::string> events_;
};

TEST_F(FocusNavigatorTest, InactiveHiddenAndFadedButtonsAreSkipped) {
    auto a = button("a", 60, 100);
    auto inactive = button("inactive", 160, 100, false);
    auto hidden = button("hidden", 260, 100);
    hidden->isVisible = false;
    auto faded = button("faded", 60, 200);
    faded->alpha = 0;
    auto offScreen = button("offScreen", 500, 200);
    auto b = button("b", 160, 200);
    EXPECT_EQ(targetIds(), (std::vector<std::string>{"a", "b"}));
    // One that becomes active (the end of its slide) takes the focus from then on.
    inactive->isActive = true;
    faded->alpha = 1;
    EXPECT_EQ(targetIds(), (std::vector<std::string>{"a", "inactive", "faded", "b"}));
}

TEST_F(FocusNavigatorTest, AButtonNamingAnotherComesRightAfterItAndOneNamingNoTargetKeepsItsPlace) {
    button("first", 60, 100);
    auto late = button("late", 200, 50);  // above everything, read first without its wish
    late->focusAfter = "second";
    auto later = button("later", 100, 50);
    later->focusAfter = "second";
    button("second", 160, 200);
    button("third", 60, 300);
    auto stray = button("stray", 260, 300);
    stray->focusAfter = "gone";
    EXPECT_EQ(targetIds(), (std::vector<std::string>{"first", "second", "later", "late", "third", "stray"}));
}

TEST_F(FocusNavigatorTest, TabGoesRoundInReadingOrderAndTheRingFramesTheButton) {
    button("second", 200, 100);
    button("first", 60, 100);
    button("third", 100, 300);
    engine::FocusNavigator& focus = ui().focus();
    EXPECT_FALSE(focus.ringShown());
    const char* expected[] = {"first", "second", "third", "first"};
    for (const char* id : expected) {
        ASSERT_TRUE(focus.move(FocusMove::next));
        eng().step();
        ASSERT_NE(focus.focused(), nullptr);
        EXPECT_EQ(focus.focused()->name, id);
        std::optional<Box> r = ring();
        ASSERT_TRUE(r);
        const Box b = focus.focused()->contentBox();
        EXPECT_NEAR(r->x, b.x, 0.01);
        EXPECT_NEAR(r->width, 40 + 6, 0.01);  // the button and the ring's margin each side
    }
}

TEST_F(FocusNavigatorTest, TheRingRoundAButtonOnTheBottomEdgeStaysInside) {
    button("edge", 20, 465);  // 40 by 30: its bottom and left edges are the content's
    ui().focus().move(FocusMove::next);
    eng().step();
    std::optional<Box> r = ring();
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x - r->width / 2, 0, 0.01);
    EXPECT_NEAR(r->y + r->height / 2, 480, 0.01);
    EXPECT_NEAR(r->y - r->height / 2, 450 - 3, 0.01);  // the top keeps its margin
    EXPECT_NEAR(r->x + r->width / 2, 40 + 3, 0.01);
}

TEST_F(FocusNavigatorTest, ThePressIsATapThatShowsThePressedLookAndTheRingFollowsIt) {
    button("only", 160, 240);
    engine::FocusNavigator& focus = ui().focus();
    focus.move(FocusMove::next);
    eng().step();
    bool pressed = false;
    eng().setKeyListener([&](const engine::KeyPress&) { pressed = focus.pressFocused(); });
    eng().postKey({"Return"});
    eng().step();  // the key's step: pressed look, the ring round the smaller image
    EXPECT_TRUE(pressed);
    EXPECT_EQ(events_, (std::vector<std::string>{"only press"}));
    ASSERT_TRUE(ring());
    EXPECT_NEAR(ring()->width, 36 + 6, 0.01);
    eng().step();  // the lift
    EXPECT_EQ(events_, (std::vector<std::string>{"only press", "only release"}));
    EXPECT_NEAR(ring()->width, 40 + 6, 0.01);
}

TEST_F(FocusNavigatorTest, NothingIsPressedWithoutTheRingOrWhileATouchIsHeld) {
    button("a", 60, 100);
    auto held = button("held", 200, 100);
    engine::FocusNavigator& focus = ui().focus();
    EXPECT_FALSE(focus.pressFocused());  // no focus yet
    focus.move(FocusMove::next);
    touch(engine::TouchPhase::began, 200, 100);  // a finger on the other button: the ring hides
    EXPECT_FALSE(focus.ringShown());
    EXPECT_FALSE(focus.pressFocused());
    focus.move(FocusMove::next);  // back: the ring shows where it was, without moving
    EXPECT_EQ(focus.focused()->name, "a");
    EXPECT_FALSE(focus.pressFocused());  // the finger still holds "held"
    touch(engine::TouchPhase::ended, 200, 100);
    EXPECT_EQ(events_, (std::vector<std::string>{"held press", "held release"}));
}

TEST_F(FocusNavigatorTest, AnAlertHoldsTheFocusAndEnterAnswersTheFocusedButton) {
    button("under", 160, 100);
    int answer = 0;
    engine::FocusNavigator& focus = ui().focus();
    focus.move(FocusMove::next);
    eng().step();
    ui().alerts().show("Title", "Message", {"Yes", "No"}, [&](int index) { answer = index; });
    eng().step();
    // The focus under the alert went with its ring; the next key lands on the alert.
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_EQ(targetIds(), (std::vector<std::string>{"alertButton1", "alertButton2"}));
    for (int i = 0; i < 5; ++i) {
        focus.move(FocusMove::next);
        EXPECT_NE(focus.focused()->name, "under");
    }
    while (focus.focused()->name != "alertButton2") focus.move(FocusMove::next);
    ASSERT_TRUE(focus.pressFocused());
    eng().step();
    eng().step();
    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(events_.empty());
}

}  // namespace
