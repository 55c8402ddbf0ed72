// The hooks the special rules attach to: when each is called, and a rule that replaces
// the collision handler. A recording rule is added to a gated level before its gate opens.
#include <map>

#include "level_fixture.h"

namespace playtest {
namespace {

// Adds a recording rule to level 1, drives the game with taps, drops and waits, and checks which
// hooks ran, in what order and what they saw. The rule writes into a Heard that the test owns,
// while the scene takes ownership of the rule itself and the test keeps only a reference to it.
// The recorder has to be added before the gate is opened, or the start of play would pass
// unrecorded. One test lets the rule claim contacts, which shuts out the shared collision handler.
struct Heard {
    std::vector<std::string> order;  // every hook but the frequent fall-off pass
    int fallOffPasses = 0;
    int landings = 0;
};

class RecordingRule : public game::SpecialRule {
public:
    RecordingRule(Heard& heard, bool replacesHandler) : heard_(heard), replaces_(replacesHandler) {}

    void onStartOfPlay(game::LevelPlay& play) override {
        note("start");
        phaseAtStart = play.phase();
    }
    // The answer decides who deals with a contact: true keeps the shared handler, and with it
    // onCollision, from running.
    bool handleContact(game::LevelPlay&, game::PieceContact&) override { return replaces_; }
    void onCollision(game::LevelPlay&, game::PieceContact& contact) override {
        ++heard_.landings;
        // The landing flags are set before the hook runs.
        landedBeforeHook = landedBeforeHook && contact.piece->collisionFlag == 1 && contact.piece->storeY.has_value();
    }
    void onFallOffPass(game::LevelPlay&) override { ++heard_.fallOffPasses; }
    void onCountdownComplete(game::LevelPlay&) override { note("countdown"); }
    void onCountdownCalledOff(game::LevelPlay&) override { note("calledOff"); }
    void onEndOfLevel(game::LevelPlay& play, game::LevelEnd end) override {
        note(end == game::LevelEnd::won ? "won" : "lost");
        // Sampled during the call, because the pieces are removed afterwards and a later count
        // would differ.
        piecesAtEnd = play.pieces().size();
    }
    void onPause(game::LevelPlay&) override { note("pause"); }
    void onResume(game::LevelPlay&) override { note("resume"); }
    // The field written here shows up under "special" in the level's reported state, which the
    // first test compares.
    bool describe(engine::JsonWriter& special) const override {
        special.field("recording", true);
        return true;
    }

    game::LevelPhase phaseAtStart = game::LevelPhase::gate;
    // Combined with each landing, so a single bad one leaves it false for good. It also stays true
    // with no landing at all, which is why the test checks the landing count too.
    bool landedBeforeHook = true;
    std::size_t piecesAtEnd = 0;

private:
    void note(const std::string& hook) {
        // Repeats in a row are noted once: start, start, won becomes start, won. A hook that
        // returns after a different one is noted again.
        if (heard_.order.empty() || heard_.order.back() != hook) heard_.order.push_back(hook);
    }
    Heard& heard_;
    bool replaces_;
};

// Level 1 has a gate and no rules of its own.
RecordingRule& addRecorder(LevelGame& level, Heard& heard, bool replaces = false) {
    auto rule = std::make_unique<RecordingRule>(heard, replaces);
    // Taken before the move, which leaves the pointer empty; the object itself stays where it is.
    RecordingRule& recorder = *rule;
    level.scene().addSpecialRule(std::move(rule));
    return recorder;
}

void openGate(LevelGame& level) {
    nlohmann::json button = level.game.findObject("tap-to-continue.png");
    // A fatal check leaves only this helper, not the calling test, which then goes on with the
    // gate still closed.
    ASSERT_FALSE(button.is_null());
    level.game.tap(button["x"].get<float>(), button["y"].get<float>());
}

TEST(SpecialRuleHooks, AWonLevelCallsEachHookInItsPlace) {
    LevelGame level(1);
    Heard heard;
    RecordingRule& recorder = addRecorder(level, heard);
    level.game.wait(3000);
    EXPECT_TRUE(heard.order.empty()) << "nothing runs behind the gate";
    openGate(level);
    EXPECT_EQ(heard.order, std::vector<std::string>{"start"});
    EXPECT_EQ(level.level()["special"], (nlohmann::json{{"recording", true}}));

    // Stops early if the phase leaves "playing", so no piece is dropped into a countdown or a
    // finished level.
    for (int i = 0; i < 4 && level.phase() == "playing"; ++i) {
        level.dropAt("5", 160, 80);
        level.game.wait(1500);
    }
    EXPECT_GE(heard.landings, 4);
    EXPECT_TRUE(recorder.landedBeforeHook);
    EXPECT_GT(heard.fallOffPasses, 40);

    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "playing"; }, 200) || level.phase() == "counting");
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "won"; }, 8000));
    EXPECT_EQ(heard.order, (std::vector<std::string>{"start", "countdown", "won"}));
    // The loop drops at most four pieces, so one of the five counted is not among its drops.
    EXPECT_EQ(recorder.piecesAtEnd, 5u) << "the hook runs before the pieces are removed";
    const int passes = heard.fallOffPasses;
    level.game.wait(1000);
    EXPECT_EQ(heard.fallOffPasses, passes) << "no hook after the end";
}

TEST(SpecialRuleHooks, PauseResumeAndALoss) {
    LevelGame level(1);
    Heard heard;
    addRecorder(level, heard);
    openGate(level);
    level.game.tap(300, 16);
    // The count is taken a while after the pause tap, so passes that still run just after it do
    // not upset the comparison.
    level.game.wait(1100);
    const int passes = heard.fallOffPasses;
    level.game.wait(2000);
    EXPECT_EQ(heard.fallOffPasses, passes) << "the checks stop while paused";
    level.game.tap(160, 175);
    // Hold the waiting piece till the clock runs out: each touch-down restarts its delay.
    for (int i = 0; i < 16; ++i) {
        // The 4000 ms between touches stay below level 1's drop delay of 5000, so the piece is not
        // released. Sixteen rounds hold it for 64 seconds.
        level.game.run("down 160 60");
        level.game.wait(4000);
    }
    EXPECT_EQ(heard.order, (std::vector<std::string>{"start", "pause", "resume", "lost"}));
}

TEST(SpecialRuleHooks, ARuleThatHandlesContactsReplacesTheSharedHandler) {
    LevelGame level(1);
    Heard heard;
    addRecorder(level, heard, true);
    openGate(level);
    // The same kind of drop as in the won level; only the rule's answer to handleContact differs,
    // so the missing flags and heights below come from that.
    level.dropAt("5", 160, 250);
    level.game.wait(1500);
    nlohmann::json dropped = level.level()["pieces"][0];
    EXPECT_EQ(dropped["collisionFlag"], 0) << "the shared handler never saw the landing";
    EXPECT_TRUE(dropped["storeY"].is_null());
    EXPECT_EQ(heard.landings, 0);
    EXPECT_EQ(level.scene().heightCount(), 0);
}

}  // namespace
}  // namespace playtest
