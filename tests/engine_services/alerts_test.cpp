// Engine-drawn alerts: shown above every scene, listed, answered by index, modal.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "harness/temp_dir.h"
#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "harness/headless_game.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"

namespace {

using nlohmann::json;

class AlertsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the Ui first, then the engine it was built on, and
    // the directory the engine was given last.
    harness::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Ui> ui;
    std::vector<int> answers;
    int sceneTouches = 0;

    void SetUp() override {
        engine::EngineOptions options;
        options.headless = true;
        options.assetDir = dir.path();
        options.documentsDir = dir.path() / "documents";
        options.tempDir = dir.path() / "temp";
        options.seed = 1;
        options.contentSize = {320, 480};
        engine = std::make_unique<engine::Engine>(options);
        ui = std::make_unique<engine::Ui>(*engine);
        // Something of the scene's under the whole screen that would take any touch.
        auto backdrop = engine->newRect(engine->scenes().view(), 160, 240, 320, 480, {1, 1, 1, 1});
        // Both handlers count and both report the touch as taken, so one tap may add more than
        // one. Tests therefore compare sceneTouches with zero and not with an exact number.
        backdrop->onTouch = [this](const engine::TouchEvent&) {
            ++sceneTouches;
            return true;
        };
        backdrop->onTap = [this](const engine::TapEvent&) {
            ++sceneTouches;
            return true;
        };
    }

    // Gives a listener that notes the index it is called with, so `answers` shows which buttons
    // were reported and in what order.
    engine::AlertListener record() {
        return [this](int index) { answers.push_back(index); };
    }

    // Press and release each get a step of their own, so the engine handles the first before the
    // second is posted.
    void tap(float x, float y) {
        engine->postTouch(engine::TouchPhase::began, x, y);
        engine->step();
        engine->postTouch(engine::TouchPhase::ended, x, y);
        engine->step();
    }

    // Where the dump shows the drawn label `text`.
    json objectWithText(const std::string& text) {
        // Looks through a fresh dump and returns the first object with exactly this text. Without
        // a match the result is a JSON null, which callers test with is_null().
        const json state = engine->dumpState();
        for (const json& object : state["objects"]) {
            if (object.value("text", "") == text) return object;
        }
        return nullptr;
    }
};

TEST_F(AlertsTest, ShownAlertIsListedDrawnAndTraced) {
    ui->alerts().show("Connection Error!!", "There is a problem connecting to the internet.", {"OK"}, record());
    EXPECT_TRUE(ui->alerts().any());

    const json state = engine->dumpState();
    ASSERT_EQ(state["alerts"].size(), 1u);
    EXPECT_EQ(state["alerts"][0]["title"], "Connection Error!!");
    EXPECT_EQ(state["alerts"][0]["buttons"], json({"OK"}));
    EXPECT_FALSE(objectWithText("Connection Error!!").is_null());
    EXPECT_FALSE(objectWithText("OK").is_null());
    // The message is wrapped into lines that fit the panel.
    std::string rejoined;
    for (const json& object : state["objects"]) {
        const std::string text = object.value("text", "");
        // What remains after leaving out objects without text, the title and the button are the
        // lines of the message. This works because the scene's backdrop has no text.
        if (text.empty() || text == "Connection Error!!" || text == "OK") continue;
        EXPECT_LE(object["width"].get<float>(), 270.0f) << text;
        // Joining the lines with single spaces must give the message back, which shows that
        // wrapping lost, doubled or reordered no word.
        rejoined += (rejoined.empty() ? "" : " ") + text;
    }
    EXPECT_EQ(rejoined, "There is a problem connecting to the internet.");
    // Drawn last: in front of the scene.
    EXPECT_EQ(state["objects"].back()["text"], "OK");

    const auto shown = engine->trace().eventsNamed("alert");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["message"], "There is a problem connecting to the internet.");
    EXPECT_EQ(shown[0]["buttons"], json({"OK"}));
}

TEST_F(AlertsTest, PressAnswersTheFrontAlertByIndexFromOne) {
    // Two alerts are stacked. open() lists them from back to front, so back() is the one that is
    // drawn and answered.
    ui->alerts().show("First", "behind", {"Yes", "No"}, record());
    ui->alerts().show("Second", "in front", {"Later", "Rate", "Never"}, record());
    ASSERT_EQ(ui->alerts().open().size(), 2u);
    EXPECT_EQ(ui->alerts().open().back().title, "Second");
    EXPECT_TRUE(objectWithText("Yes").is_null()) << "only the front alert is drawn";

    // The front alert has three buttons, so 1 to 3 are valid. Numbers outside that are refused,
    // reach no listener and leave both alerts open.
    for (int bad : {0, 4, -1}) EXPECT_FALSE(ui->alerts().press(bad)) << bad;
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(ui->alerts().open().size(), 2u);

    // Button 3 is "Never" of the second alert. Answering closes it and brings the first forward,
    // so the press(2) further down means "No".
    EXPECT_TRUE(ui->alerts().press(3));
    EXPECT_EQ(answers, std::vector<int>{3});
    ASSERT_EQ(ui->alerts().open().size(), 1u);
    EXPECT_FALSE(objectWithText("Yes").is_null()) << "the alert behind comes forward";

    EXPECT_TRUE(ui->alerts().press(2));
    EXPECT_EQ(answers, (std::vector<int>{3, 2}));
    EXPECT_FALSE(ui->alerts().any());
    EXPECT_FALSE(ui->alerts().press(1)) << "none open";
    EXPECT_TRUE(objectWithText("Yes").is_null());

    // Only the two accepted presses are traced; the refused ones leave no event.
    const auto answered = engine->trace().eventsNamed("alertAnswer");
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0]["index"], 3);
    EXPECT_EQ(answered[1]["index"], 2);
}

TEST_F(AlertsTest, TouchesGoToTheAlertNeverToTheSceneBelow) {
    ui->alerts().show("Rate us", "Do you like the game?", {"Yes", "No"}, record());
    // Neither tap hits a button, so the alert must swallow both without an answer and without
    // passing them on to the backdrop.
    tap(20, 20);    // on the dimmed area
    tap(160, 240);  // on the panel
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_TRUE(answers.empty());

    const json no = objectWithText("No");
    ASSERT_FALSE(no.is_null());
    // The label's position in the dump serves as the place to tap, so the test does not depend on
    // the panel's layout. "No" is the second button, hence the answer 2.
    tap(no["x"].get<float>(), no["y"].get<float>());
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_EQ(sceneTouches, 0) << "the tap that answered does not reach the scene";
    EXPECT_FALSE(ui->alerts().any());

    tap(20, 20);
    EXPECT_GT(sceneTouches, 0) << "with the alert gone the scene takes touches again";
}

TEST_F(AlertsTest, AlertCancelsADragInProgress) {
    auto piece = engine->newRect(engine->scenes().view(), 100, 100, 30, 30, {0, 0, 1, 1});
    std::vector<engine::TouchPhase> phases;
    piece->onTouch = [&](const engine::TouchEvent& event) {
        phases.push_back(event.phase);
        // The piece takes the focus as a dragged object would, which makes it the receiver of the
        // moves that follow.
        if (event.phase == engine::TouchPhase::began) engine->input().setFocus(piece.get());
        return true;
    };
    engine->postTouch(engine::TouchPhase::began, 100, 100);
    engine->step();
    // The alert comes up between the press and the move. The piece then hears one cancel in place
    // of the move and the release, and loses the focus.
    ui->alerts().show("Connection Error!!", "There is a problem connecting to the internet.", {"OK"});
    engine->postTouch(engine::TouchPhase::moved, 150, 150);
    engine->postTouch(engine::TouchPhase::ended, 150, 150);
    engine->step();
    EXPECT_EQ(phases, (std::vector<engine::TouchPhase>{engine::TouchPhase::began, engine::TouchPhase::cancelled}));
    EXPECT_EQ(engine->input().focus(), nullptr);
    EXPECT_FLOAT_EQ(piece->x, 100);
}

TEST_F(AlertsTest, ListenerMayShowTheNextAlertAndCancelledAlertsAreNotAnswered) {
    // The listener opens another alert while press() is still at work. The first one must be gone
    // afterwards and the new one must stay, so exactly "Two" is left.
    ui->alerts().show("One", "first", {"Next"}, [this](int) {
        ui->alerts().show("Two", "second", {"Done"}, record());
    });
    EXPECT_TRUE(ui->alerts().press(1));
    ASSERT_EQ(ui->alerts().open().size(), 1u);
    EXPECT_EQ(ui->alerts().open()[0].title, "Two");

    // The id is copied first, because the entry in open() is gone after the first cancel. The
    // second cancel, with an id no longer open, must change nothing.
    engine::AlertId id = ui->alerts().open()[0].id;
    ui->alerts().cancel(id);
    ui->alerts().cancel(id);
    EXPECT_FALSE(ui->alerts().any());
    EXPECT_TRUE(answers.empty());

    // An alert given no buttons still offers a way out.
    ui->alerts().show("Note", "no buttons given", {}, record());
    EXPECT_EQ(ui->alerts().open()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(ui->alerts().press(1));
    // The single 1 comes from the "Note" alert; the cancelled "Two" had the same recording
    // listener and added nothing.
    EXPECT_EQ(answers, std::vector<int>{1});
}

}  // namespace

// Needs no engine, as both indices follow from the button list and cancelButton alone. They count
// from 1, like the answers, and a cancelButton of 0 names none.
TEST(AlertButtons, TheDecliningButtonIsTheLastUnlessNamedAndTheDefaultIsTheFirstOther) {
    struct Case {
        std::vector<std::string> buttons;
        int cancelButton;
        int cancel, dflt;
    };
    // With A, B, C and 2 named, cancel is 2 and the default is 1, the first that is not cancel.
    // With "Not Now" named as 1, the default moves on to 2. A lone button has to be both.
    const Case cases[] = {
        {{"OK"}, 0, 1, 1},
        {{"Yes", "No"}, 0, 2, 1},
        {{"Not Now", "Show Me!"}, 1, 1, 2},
        {{"A", "B", "C"}, 2, 2, 1},
        {{"A", "B", "C"}, 0, 3, 1},
        {{"A", "B"}, 7, 2, 1},  // a button that is not there: the last
        {{"OK"}, 1, 1, 1},
    };
    for (const auto& c : cases) {
        engine::AlertInfo info;
        info.buttons = c.buttons;
        info.cancelButton = c.cancelButton;
        SCOPED_TRACE(testing::Message() << c.buttons.size() << " buttons, cancel named " << c.cancelButton);
        EXPECT_EQ(info.cancelIndex(), c.cancel);
        EXPECT_EQ(info.defaultIndex(), c.dflt);
    }
}
