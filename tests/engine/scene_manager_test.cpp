/*
 * Drives the engine's scene manager through changes of scene and popups, and checks the order in
 * which scenes are built, unloaded and destroyed. Each registered scene writes its life into a
 * shared log, labelled with a running build number, so one list of strings shows both the order
 * and which instance acted. Time moves only when a test runs steps, which makes the fade, the
 * deletion of discarded scenes and the timer ticks countable. The engine's trace gives a second
 * view, recording the changes that were accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine_fixture.h"
#include "engine/base/timers.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"

using engine::TouchPhase;

namespace {

// A scene that logs its life, owns a repeating timer and a full-screen touch catcher.
struct Log {
    std::vector<std::string> lines;
    int ticks = 0;
};

class LoggingScene : public engine::Scene {
public:
    // The log is held by reference and written even from the destructor, so it has to outlive
    // every scene built on it.
    LoggingScene(Log& log, std::string label) : log_(log), label_(std::move(label)) {}
    ~LoggingScene() override { log_.lines.push_back("destroy " + label_); }
    void create() override {
        log_.lines.push_back("create " + label_);
        auto catcher = engine().newRect(view(), 160, 240, 320, 480, {0.2f, 0.2f, 0.2f, 1});
        // The rectangle is centred on 160, 240 and covers the whole 320 by 480 content, so a touch
        // anywhere reaches it. It takes every phase but logs only `began`, which leaves one line
        // for a full tap.
        catcher->onTouch = [this](const engine::TouchEvent& e) {
            if (e.phase == TouchPhase::began) log_.lines.push_back("touch " + label_);
            return true;
        };
        // The last argument 0 makes the timer repeat until it is cancelled. It is started through
        // the scene's scope, so discarding the scene has to stop it.
        scope().timer(100, [this](engine::TimerEvent&) { ++log_.ticks; }, 0);
    }
    void unloadMe() override { log_.lines.push_back("unload " + label_); }

private:
    Log& log_;
    std::string label_;
};

class SceneManagerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"alpha", "beta", "gamma"}) {
            // The builder runs at a later change of scene, so it copies `name` instead of
            // referring to the loop variable. `built` is shared by all three names: alpha followed
            // by beta gives alpha#1 and beta#2, not beta#1.
            eng().scenes().registerScene(name, [this, name] {
                return std::make_unique<LoggingScene>(log, std::string(name) + "#" + std::to_string(++built));
            });
        }
    }
    // `log` belongs to this derived fixture and would be destroyed before the base's `engine_`.
    // Dropping the engine here lets the remaining scenes write their last lines while the log
    // still exists.
    void TearDown() override {  // the scenes log into `log` as they go
        ui_.reset();
        engine_.reset();
    }
    // The fade lasts 18 steps. The cast cuts off the fraction, so the added step covers the whole
    // fade even when the division lands just below 18.
    int fadeSteps() const { return static_cast<int>(engine::SceneManager::kFadeMs / engine::kStepMs) + 1; }
    // Names the changes that went through, in order; a refused change leaves no entry.
    std::vector<std::string> sceneTrace() {
        std::vector<std::string> names;
        for (const auto& e : eng().trace().eventsNamed("scene")) names.push_back(e["name"]);
        return names;
    }

    Log log;
    int built = 0;
};

}  // namespace

TEST_F(SceneManagerTest, ChangeBuildsTheNewSceneThenFadesThenUnloadsAndDiscardsTheOld) {
    ASSERT_TRUE(eng().scenes().gotoScene("alpha"));
    steps(fadeSteps());
    log.lines.clear();

    ASSERT_TRUE(eng().scenes().gotoScene("beta"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"create beta#2"}) << "built at once, the old one still there";
    EXPECT_EQ(eng().scenes().currentName(), "beta");
    EXPECT_TRUE(eng().scenes().isFading());
    // Stops short of the fade's end, where the old scene must still be whole. The two steps that
    // follow carry the fade past its end, and one more leaves time for the deletion.
    steps(fadeSteps() - 2);
    EXPECT_EQ(log.lines.size(), 1u) << "nothing is discarded before the fade ends";
    steps(2);
    EXPECT_FALSE(eng().scenes().isFading());
    steps(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create beta#2", "unload alpha#1", "destroy alpha#1"}));
    EXPECT_EQ(sceneTrace(), (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(SceneManagerTest, DiscardingASceneCancelsItsTimers) {
    eng().scenes().gotoScene("alpha", false);
    steps(30);  // 500 ms: 5 ticks
    EXPECT_EQ(log.ticks, 5);
    eng().scenes().gotoScene("beta", false);
    int ticksAtChange = log.ticks;
    steps(30);
    // The new scene's timer adds 5 ticks in 500 ms. Had the old timer survived, the count would
    // have grown by 10.
    EXPECT_EQ(log.ticks, ticksAtChange + 5) << "only the new scene's timer still ticks";
}

TEST_F(SceneManagerTest, ChangeToTheShowingSceneBuildsAFreshInstance) {
    eng().scenes().gotoScene("alpha");
    steps(fadeSteps());
    engine::Scene* first = eng().scenes().current();
    log.lines.clear();
    ASSERT_TRUE(eng().scenes().gotoScene("alpha"));
    // Comparing addresses is sound here because the first instance lives until the fade ends, so
    // the new one cannot have been given its memory.
    EXPECT_NE(eng().scenes().current(), first);
    steps(fadeSteps() + 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create alpha#2", "unload alpha#1", "destroy alpha#1"}));
}

TEST_F(SceneManagerTest, SecondChangeDuringTheFadeIsIgnoredAndTheFirstWins) {
    eng().scenes().gotoScene("alpha");
    steps(fadeSteps());
    ASSERT_TRUE(eng().scenes().gotoScene("beta"));
    steps(3);
    EXPECT_FALSE(eng().scenes().gotoScene("gamma"));
    EXPECT_FALSE(eng().scenes().showPopup("gamma"));
    steps(fadeSteps());
    EXPECT_EQ(eng().scenes().currentName(), "beta");
    EXPECT_EQ(sceneTrace(), (std::vector<std::string>{"alpha", "beta"}));
    // Builders run only for accepted changes, so a count of 2 shows that both refusals came before
    // anything of gamma was made.
    EXPECT_EQ(built, 2) << "gamma was never built";
    EXPECT_TRUE(eng().scenes().gotoScene("gamma")) << "after the fade a change goes through";
}

TEST_F(SceneManagerTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(eng().scenes().gotoScene("nowhere"));
    EXPECT_FALSE(eng().scenes().showPopup("nowhere"));
    EXPECT_FALSE(eng().scenes().isRegistered("nowhere"));
    EXPECT_EQ(eng().scenes().currentName(), "");
}

// A scene that has asked to be left acts on nothing more, though it still shows until the
// fade is dark; from then on the new scene takes the touches.
TEST_F(SceneManagerTest, TouchesReachNoSceneUntilTheFadeIsDarkThenTheNewOne) {
    eng().scenes().gotoScene("alpha");
    steps(fadeSteps());
    eng().scenes().gotoScene("beta");
    log.lines.clear();
    int tapsThrough = 0;
    // Counts the taps that reach the stage and returns true to take them. It stands behind the
    // scenes as a detector for touches that slip through.
    eng().stage().onTap = [&](const engine::TapEvent&) { return ++tapsThrough > 0; };
    touch(TouchPhase::began, 10, 10);
    touch(TouchPhase::ended, 10, 10);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(tapsThrough, 0) << "nor does the tap fall through to the stage";
    // Integer division gives 9, half of the 18 steps, which is the turn where the old scene gives
    // way to the new one.
    steps(fadeSteps() / 2);
    touch(TouchPhase::began, 10, 10);
    touch(TouchPhase::ended, 10, 10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"touch beta#2"}));
}

TEST_F(SceneManagerTest, PopupTakesEveryTouchAndClosingShowsTheSceneAsItWas) {
    eng().scenes().gotoScene("alpha");
    steps(fadeSteps());
    // An empty popup scene: nothing of its own takes the touch, yet it must not fall through.
    eng().scenes().registerScene("emptyPopup", [this] {
        struct Empty : engine::Scene {
            Log& log;
            explicit Empty(Log& l) : log(l) {}
            void create() override { log.lines.push_back("create popup"); }
            void unloadMe() override { log.lines.push_back("unload popup"); }
        };
        return std::make_unique<Empty>(log);
    });
    log.lines.clear();
    ASSERT_TRUE(eng().scenes().showPopup("emptyPopup"));
    EXPECT_EQ(eng().scenes().popupName(), "emptyPopup");
    EXPECT_EQ(eng().scenes().currentName(), "alpha") << "the scene underneath stays";
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::ended, 100, 100);
    eng().scenes().hidePopup();
    // No step is run between closing and this check or the next touch, so the popup has to stop
    // blocking within the call itself.
    EXPECT_EQ(eng().scenes().popupName(), "");
    touch(TouchPhase::began, 100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create popup", "unload popup", "touch alpha#1"}));
    auto popups = eng().trace().eventsNamed("popup");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]["name"], "emptyPopup");
    // Closing is traced as a popup event with a null name, which tells it apart from an opening.
    EXPECT_TRUE(popups[1]["name"].is_null());
}

TEST_F(SceneManagerTest, PopupMayCloseItselfFromItsOwnButton) {
    eng().scenes().gotoScene("alpha", false);
    eng().scenes().registerScene("closer", [this] {
        struct Closer : engine::Scene {
            void create() override {
                engine::ButtonSpec desc;
                desc.defaultFile = "red.png";
                desc.defaultSize = {60, 30};
                // The handler runs inside a button that belongs to the popup it closes.
                // `hidePopup` therefore has to leave the scene object and this lambda alive until
                // the call has returned.
                desc.onEvent = [this](engine::ButtonEvent& e) {
                    if (e.isRelease()) engine().scenes().hidePopup();
                };
                engine::Button::create(engine(), view(), desc, 160, 240);
            }
        };
        return std::make_unique<Closer>();
    });
    eng().scenes().showPopup("closer");
    touch(TouchPhase::began, 160, 240);
    touch(TouchPhase::ended, 160, 240);
    EXPECT_EQ(eng().scenes().popup(), nullptr);
    steps(2);  // the popup object is deleted at the next update without harm
    log.lines.clear();
    touch(TouchPhase::began, 160, 240);
    EXPECT_EQ(log.lines, std::vector<std::string>{"touch alpha#1"});
}

TEST_F(SceneManagerTest, ChangeOfSceneClosesAnOpenPopupAndANewPopupReplacesTheOld) {
    // Without a fade the change is complete at once, so the popup on the next line is not refused
    // as it would be during a fade.
    eng().scenes().gotoScene("alpha", false);
    ASSERT_TRUE(eng().scenes().showPopup("beta"));
    ASSERT_TRUE(eng().scenes().showPopup("gamma"));
    EXPECT_EQ(eng().scenes().popupName(), "gamma");
    ASSERT_TRUE(eng().scenes().gotoScene("beta"));
    EXPECT_EQ(eng().scenes().popup(), nullptr);
    // Covers the fade plus one step, so that alpha#1, unloaded only when the fade ends, is deleted
    // too. The two popups go earlier, since they were discarded before the fade began.
    steps(fadeSteps() + 1);
    // Discarded scenes are deleted at the next frame, never while their own code may run.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create alpha#1", "create beta#2", "unload beta#2", "create gamma#3",
                                                    "unload gamma#3", "create beta#4", "destroy beta#2",
                                                    "destroy gamma#3", "unload alpha#1", "destroy alpha#1"}));
    std::vector<std::string> popups;
    for (const auto& e : eng().trace().eventsNamed("popup")) popups.push_back(e["name"].is_null() ? "-" : e["name"]);
    // Replacing beta by gamma leaves no closing entry between them; the single "-" comes from the
    // change of scene.
    EXPECT_EQ(popups, (std::vector<std::string>{"beta", "gamma", "-"}));
}

TEST_F(SceneManagerTest, ClearDropsEveryScene) {
    eng().scenes().gotoScene("alpha", false);
    eng().scenes().showPopup("beta");
    eng().scenes().clear();
    EXPECT_EQ(eng().scenes().current(), nullptr);
    EXPECT_EQ(eng().scenes().popup(), nullptr);
    // Both alpha and the beta popup own a repeating timer. The count is zero without a step in
    // between, so `clear` cancels them itself.
    EXPECT_EQ(eng().timers().pendingCount(), 0u);
    EXPECT_TRUE(eng().dumpState()["objects"].empty());
}

// The fixed step reads thirds of a millisecond. Whenever a change of scene starts, its
// fade shows the new scene after exactly half the fade's steps and ends after all of them.
TEST_F(SceneManagerTest, FadeTurnsAndEndsInTheStepsTheyFallDueWheneverItStarts) {
    // Rounded rather than cut, because a quotient a hair below 18 would otherwise turn into 17.
    const int fadeSteps = static_cast<int>(std::lround(engine::SceneManager::kFadeMs / engine::kStepMs));
    ASSERT_EQ(fadeSteps, 18);
    const char* names[] = {"alpha", "beta"};
    // Growing waits shift the start of each fade: the first ones begin after steps 1, 22 and 44.
    // The parity of `wait` alternates the target, so each change goes to the other scene.
    for (int wait = 1; wait <= 60; ++wait) {
        steps(wait);
        const std::uint64_t startStep = eng().stepCount();
        ASSERT_TRUE(eng().scenes().gotoScene(names[wait % 2])) << "after step " << startStep;
        int shownAfter = 0;
        int endedAfter = 0;
        // One step beyond the fade lets a late ending show up as 19 instead of staying 0, and
        // leaves no fade running to refuse the next change.
        for (int i = 1; i <= fadeSteps + 1; ++i) {
            eng().step();
            // `current()` is the new scene from the moment of the change, but its view stays
            // hidden until the turn. Only the first visible step is kept, since 0 means not yet
            // seen.
            if (!shownAfter && eng().scenes().current()->view().isVisible) shownAfter = i;
            if (!endedAfter && !eng().scenes().isFading()) endedAfter = i;
        }
        EXPECT_EQ(shownAfter, fadeSteps / 2) << "started after step " << startStep;
        EXPECT_EQ(endedAfter, fadeSteps) << "started after step " << startStep;
    }
}
