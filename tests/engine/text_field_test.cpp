// Typed text and the field that takes it: the editing rules (whole UTF-8 characters, the
// limits, Backspace, confirm and cancel), typed text reaching only the field that edits,
// a press elsewhere confirming, and the dump's textEntry section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/utf8.h"
#include "engine/scene/display.h"
#include "engine/scene/input.h"
#include "engine/ui/alerts.h"
#include "engine/ui/button.h"
#include "engine/ui/text_editing.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_fields.h"
#include "engine_fixture.h"

namespace {

using engine::TouchPhase;

TEST(Utf8, CountsCutsAndChecksWholeCharacters) {
    EXPECT_EQ(engine::utf8Length("Tall"), 4u);
    // Seven characters in 14 bytes: 2 for each accented letter, 3 for the snowman, 4 for the clef
    // and 1 for each of the rest.
    EXPECT_EQ(engine::utf8Length("Été ☃ 𝄞"), 7u);
    std::string text = "a☃";
    engine::dropLastUtf8Character(text);
    EXPECT_EQ(text, "a");
    text = "𝄞";
    engine::dropLastUtf8Character(text);
    EXPECT_EQ(text, "");
    engine::dropLastUtf8Character(text);  // nothing to take
    EXPECT_EQ(text, "");
    for (const char* good : {"", "plain", "Été", "☃", "𝄞"}) EXPECT_TRUE(engine::isValidUtf8(good)) << good;
    // Each breaks a different rule of UTF-8: a lead byte with nothing after it, an overlong form,
    // a surrogate, a value past U+10FFFF, a stray continuation byte, and a last character cut
    // short.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xE2\x98"}) {
        EXPECT_FALSE(engine::isValidUtf8(bad)) << bad;
    }
    EXPECT_TRUE(engine::hasControlCharacter("a\tb"));
    EXPECT_TRUE(engine::hasControlCharacter("\x7F"));
    // Bytes of 0x80 and up inside a longer character do not count as controls.
    EXPECT_FALSE(engine::hasControlCharacter("Été"));
}

TEST(TextEditing, TypingStopsAtTheLimitsOnWholeCharacters) {
    struct Case {
        // Characters first, then bytes; whichever is reached first stops the typing. With {24, 5},
        // "ab" and one snowman make 5 bytes, and a second would make 8.
        engine::TextLimits limits;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {{24, 40}, "Tall Order", "Tall Order"},
        {{4, 40}, "Tall Order", "Tall"},         // the characters' limit
        {{24, 5}, "ab☃☃", "ab☃"},                // the bytes' limit cuts before a character, never in it
        {{24, 40}, "ab\ncd", "ab"},              // a control character ends what is taken
        {{24, 40}, "ab\xE2\x98", "ab"},          // so does half a character
        {{3, 40}, "☃☃☃☃", "☃☃☃"},
    };
    for (const Case& c : cases) {
        engine::TextEditing editing(c.limits);
        editing.begin("");
        // The whole string goes in with one call, so what follows a refused character is dropped
        // too: "cd" after the line break is not kept.
        editing.type(c.typed);
        EXPECT_EQ(editing.text(), c.kept) << c.typed;
    }
}

TEST(TextEditing, BackspaceConfirmAndCancel) {
    engine::TextEditing editing({24, 40});
    editing.begin("Old");
    EXPECT_TRUE(editing.editing());
    editing.type("é");
    EXPECT_EQ(editing.text(), "Oldé");
    EXPECT_TRUE(editing.backspace());  // both bytes of é
    EXPECT_EQ(editing.text(), "Old");
    // Empties "Old" one letter at a time, so the next call has nothing to take and returns false.
    for (int i = 0; i < 3; ++i) editing.backspace();
    EXPECT_FALSE(editing.backspace());
    editing.type("New");
    // Gives back the text passed to begin(), whatever was typed or erased since.
    EXPECT_EQ(editing.cancel(), "Old");
    EXPECT_FALSE(editing.editing());
    editing.begin("Old");
    // Swaps the whole text rather than adding to it.
    editing.replace("Another");
    EXPECT_EQ(editing.confirm(), "Another");
    EXPECT_FALSE(editing.editing());
}

// A field over a button and a label. The button covers x 80 to 240 and y 85 to 115, which decides
// whether a tap counts as on the field or elsewhere.
class TextFieldTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ButtonSpec desc;
        desc.defaultFile = "red.png";
        desc.defaultSize = {160, 30};
        desc.id = "nameButton";
        // The button is made before the field, so the handler reaches the field through this when
        // it runs. Editing starts on the release, at the end of tap().
        desc.onEvent = [this](engine::ButtonEvent& e) {
            if (e.isRelease()) field->beginEditing();
        };
        button = engine::Button::create(eng(), eng().stage(), desc, 160, 100);
        label = eng().newText(eng().stage(), "", 160, 100, "", 12);
        field = std::make_unique<engine::TextField>(
            ui().textFields(), button, label,
            engine::TextFieldOptions{{8, 16}, {"One", "Two"}, [this](const std::string& text) { confirmed.push_back(text); }});
        // The prefix is only shown. It is not part of the text that is edited, dumped or
        // confirmed.
        field->show("1: ", "Old");
    }

    void tap(float x, float y) {
        touch(TouchPhase::began, x, y);
        touch(TouchPhase::ended, x, y);
    }
    // Runs one step after posting, so a test reads the state once the text has been handled.
    void type(const std::string& text) {
        eng().postText(text);
        eng().step();
    }

    engine::ButtonPtr button;
    engine::TextPtr label;
    std::unique_ptr<engine::TextField> field;
    std::vector<std::string> confirmed;
};

TEST_F(TextFieldTest, AClickStartsTheEditTypedTextGoesInAndAClickElsewhereConfirms) {
    type("ignored");  // no field edits: typed text goes nowhere
    EXPECT_EQ(label->text, "1: Old");
    EXPECT_TRUE(eng().dumpState()["textEntry"].is_null());
    EXPECT_FALSE(eng().typingArea());

    tap(160, 100);
    EXPECT_TRUE(field->editing());
    EXPECT_EQ(ui().textFields().editing(), field.get());
    ASSERT_TRUE(eng().typingArea());
    // The typing area is the button's rectangle: centre 160 less half of 160 is 80.
    EXPECT_FLOAT_EQ(eng().typingArea()->topLeft.x, 80);
    EXPECT_FLOAT_EQ(eng().typingArea()->size.width, 160);
    type("!é");
    // The bar at the end marks the edit in the label only; the dump's text below is without it.
    EXPECT_EQ(label->text, "1: Old!é|");
    const auto section = eng().dumpState()["textEntry"];
    EXPECT_EQ(section["id"], "nameButton");
    EXPECT_EQ(section["text"], "Old!é");
    EXPECT_EQ(section["editing"], true);

    // The release calls beginEditing() a second time. That must not start over or confirm, or the
    // single "Old!é" below would not hold.
    tap(160, 100);  // on the field again: it goes on editing
    EXPECT_TRUE(field->editing());
    tap(20, 400);   // elsewhere: confirmed
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(confirmed, std::vector<std::string>{"Old!é"});
    EXPECT_EQ(label->text, "1: Old!é");
    EXPECT_FALSE(eng().typingArea());
    EXPECT_TRUE(eng().dumpState()["textEntry"].is_null());
}

TEST_F(TextFieldTest, CancelGivesBackTheOldTextAndCallsNothing) {
    field->beginEditing();
    // "Old" becomes "Ol", and typing would make "Old Tower", 9 characters, so the last letter is
    // refused.
    field->backspace();
    type("d Tower");
    EXPECT_EQ(field->text(), "Old Towe");  // 8 characters at most
    field->cancel();
    EXPECT_EQ(label->text, "1: Old");
    EXPECT_TRUE(confirmed.empty());
    EXPECT_FALSE(ui().textFields().editing());
}

TEST_F(TextFieldTest, TheArrowsOfferTheTextsInTurn) {
    field->beginEditing();
    // "Old" is not among the offered texts, so the first step forward lands on the first of them.
    // After that the steps wrap at both ends.
    field->offer(1);
    EXPECT_EQ(field->text(), "One");
    field->offer(1);
    EXPECT_EQ(field->text(), "Two");
    field->offer(1);
    EXPECT_EQ(field->text(), "One");
    field->offer(-1);
    EXPECT_EQ(field->text(), "Two");
    field->confirm();
    // One entry only: going through the offers calls nothing until the confirm.
    EXPECT_EQ(confirmed, std::vector<std::string>{"Two"});
}

TEST_F(TextFieldTest, ALabelTooLongForTheFieldIsDrawnSmallerToFitIt) {
    EXPECT_FLOAT_EQ(label->xScale, 1.0f);
    field->show("A long prefix that will not fit: ", "WWWWWWWW");
    EXPECT_LT(label->xScale, 1.0f);
    EXPECT_FLOAT_EQ(label->yScale, label->xScale);
    // width is the unscaled width, so the drawn width is its product with the scale. The limit is
    // the button's 160.
    EXPECT_LE(label->width * label->xScale, 160.0f);
    // The scale is worked out anew for each text, not applied on top of the last one.
    field->show("1: ", "Old");  // short again: full size
    EXPECT_FLOAT_EQ(label->xScale, 1.0f);
}

TEST_F(TextFieldTest, AnOpenAlertTakesNoTypedText) {
    field->beginEditing();
    ui().alerts().show("Note:", "Something", {"OK"});
    type("xyz");
    // The field was editing before the alert opened, and still the letters do not reach it.
    EXPECT_EQ(field->text(), "Old");
}

TEST_F(TextFieldTest, AFieldGoneWhileEditingLeavesNoTypingAndNoSection) {
    field->beginEditing();
    // The group of fields hands out a pointer to the editing field, so a field that is destroyed
    // must be forgotten there.
    field.reset();
    EXPECT_FALSE(ui().textFields().editing());
    EXPECT_FALSE(eng().typingArea());
    // Stricter than the null checks above: the key itself must be gone.
    EXPECT_FALSE(eng().dumpState().contains("textEntry"));
}

}  // namespace
