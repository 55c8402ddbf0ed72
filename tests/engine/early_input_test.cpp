// Input delivered at once, ahead of its step (as the window does, to show a move in the
// frame it arrives in), is the same session as input delivered when its step falls due:
// the same steps heard, the same clock at delivery, the same timers firing at the same
// steps, and the same record for a recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/timers.h"
#include "engine/core/input_observer.h"
#include "engine/scene/input.h"
#include "engine_fixture.h"

using engine::TouchPhase;

namespace {

class StepsHeard : public engine::InputObserver {
public:
    std::vector<std::string>* log = nullptr;
    void onInput(std::uint64_t step, const engine::InputValue& input) override {
        log->push_back("record step " + std::to_string(step) + " kind " + std::to_string(input.index()));
    }
    void onInputBetweenSteps(std::uint64_t, const engine::InputValue&) override {}
    void onAnswer(std::uint64_t, const engine::NetworkAnswer&) override {}
    void onAnswerBetweenSteps(std::uint64_t, const engine::NetworkAnswer&) override {}
};

class EarlyInput : public enginetest::EngineTest {
protected:
    // A box that logs every touch it hears (step, clock) and starts a 50 ms timer on each,
    // and a key listener that posts a pad button: input posted while input is delivered.
    void SetUp() override {
        EngineTest::SetUp();
        observer_.log = &log_;
        eng().setInputObserver(&observer_);
        auto box = std::make_shared<engine::Rect>();
        box->x = 160;
        box->y = 240;
        box->width = 100;
        box->height = 100;
        box->onTouch = [this](const engine::TouchEvent& e) {
            log_.push_back(std::string(engine::toString(e.phase)) + " at step " + std::to_string(eng().stepCount()) +
                           " clock " + std::to_string(eng().nowMs()));
            eng().timers().start(50, [this](engine::TimerEvent&) {
                log_.push_back("timer at step " + std::to_string(eng().stepCount()));
            });
            return true;
        };
        eng().stage().insert(box);
        eng().setKeyListener([this](const engine::KeyPress& key) {
            log_.push_back("key " + key.name + " at step " + std::to_string(eng().stepCount()));
            eng().postPad("a");
        });
        eng().setPadListener([this](const std::string& button) {
            log_.push_back("pad " + button + " at step " + std::to_string(eng().stepCount()));
        });
    }

    // The same session, its input delivered ahead of its step or not; what it logged.
    std::vector<std::string> play(bool ahead) {
        log_.clear();
        auto post = [&](auto&& posting) {
            posting();
            if (ahead) {
                const std::size_t before = log_.size();
                EXPECT_TRUE(eng().deliverInputNow());
                EXPECT_GT(log_.size(), before) << "heard before its step";
            }
        };
        const std::uint64_t start = eng().stepCount();
        post([&] { eng().postTouch(TouchPhase::began, 160, 240); });
        post([&] { eng().postTouch(TouchPhase::moved, 170, 240); });  // two in one step
        steps(2);
        post([&] { eng().postTouch(TouchPhase::moved, 180, 240); });
        steps(1);
        post([&] { eng().postKey(engine::KeyPress{"Space"}); });
        steps(1);
        post([&] { eng().postTouch(TouchPhase::ended, 180, 240); });
        steps(6);
        log_.push_back("steps " + std::to_string(eng().stepCount() - start));
        return log_;
    }

    StepsHeard observer_;
    std::vector<std::string> log_;
};

TEST_F(EarlyInput, DeliveredAheadIsTheSameSessionAsDeliveredInItsStep) {
    const std::vector<std::string> inStep = play(false);
    SetUp();  // a fresh engine
    const std::vector<std::string> ahead = play(true);
    EXPECT_EQ(ahead, inStep);
    // The session did what it should: every input heard, timers fired, the posted pad
    // button one step after the key.
    EXPECT_NE(std::find(inStep.begin(), inStep.end(), "key Space at step 4"), inStep.end());
    EXPECT_NE(std::find(inStep.begin(), inStep.end(), "pad a at step 5"), inStep.end());
    EXPECT_EQ(std::count_if(inStep.begin(), inStep.end(), [](const std::string& s) { return s.rfind("timer", 0) == 0; }),
              4);
}

TEST_F(EarlyInput, NothingQueuedDeliversNothingAndOpensNoStep) {
    EXPECT_FALSE(eng().deliverInputNow());
    steps(1);
    EXPECT_EQ(eng().stepCount(), 1u);
    EXPECT_TRUE(log_.empty());
}

}  // namespace
