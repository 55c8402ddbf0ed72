#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/input.h"
#include "engine_fixture.h"

using engine::TouchEvent;
using engine::TouchPhase;

namespace {

struct Recorder {
    std::vector<std::string> log;
    // A listener that records "name:phase" and takes the touch when `takes`.
    std::function<bool(const TouchEvent&)> listener(const std::string& name, bool takes = true) {
        return [this, name, takes](const TouchEvent& e) {
            log.push_back(name + ":" + engine::toString(e.phase));
            return takes;
        };
    }
};

std::shared_ptr<engine::Rect> box(engine::Group& parent, float x, float y, float w, float h) {
    auto r = std::make_shared<engine::Rect>();
    r->x = x;
    r->y = y;
    r->width = w;
    r->height = h;
    parent.insert(r);
    return r;
}

}  // namespace

TEST(Input, HitTestingGoesFrontToBackAndStopsAtTheFirstTaker) {
    auto stage = engine::Group::createStage();
    engine::Input input(*stage);
    Recorder rec;
    auto back = box(*stage, 100, 100, 100, 100);
    auto group = engine::Group::create(stage.get());
    group->x = 50;  // the group's offset moves its children
    auto middle = box(*group, 50, 100, 40, 40);
    auto front = box(*stage, 100, 100, 20, 20);
    back->onTouch = rec.listener("back");
    middle->onTouch = rec.listener("middle", false);  // looks, does not take
    front->onTouch = rec.listener("front");

    input.dispatch(TouchPhase::began, 100, 100);  // all three overlap here
    EXPECT_EQ(rec.log, (std::vector<std::string>{"front:began"}));
    rec.log.clear();
    input.dispatch(TouchPhase::moved, 115, 100);  // outside front, inside middle and back
    EXPECT_EQ(rec.log, (std::vector<std::string>{"middle:moved", "back:moved"}));
    rec.log.clear();
    front->toBack();
    input.dispatch(TouchPhase::ended, 100, 100);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"middle:ended", "back:ended"}));
    rec.log.clear();
    input.dispatch(TouchPhase::began, 300, 400);  // on nothing
    EXPECT_TRUE(rec.log.empty());
}

TEST(Input, HiddenObjectsAndHiddenGroupsGetNoTouches) {
    auto stage = engine::Group::createStage();
    engine::Input input(*stage);
    Recorder rec;
    auto back = box(*stage, 100, 100, 100, 100);
    auto group = engine::Group::create(stage.get());
    auto inGroup = box(*group, 100, 100, 50, 50);
    auto front = box(*stage, 100, 100, 20, 20);
    back->onTouch = rec.listener("back");
    inGroup->onTouch = rec.listener("inGroup");
    front->onTouch = rec.listener("front");
    front->isVisible = false;
    group->isVisible = false;
    input.dispatch(TouchPhase::began, 100, 100);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"back:began"}));
    rec.log.clear();
    group->isVisible = true;
    front->isVisible = true;
    front->alpha = 0;  // transparent, but visible: still takes touches
    input.dispatch(TouchPhase::began, 100, 100);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"front:began"}));
    rec.log.clear();
    front->removeSelf();
    input.dispatch(TouchPhase::began, 100, 100);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"inGroup:began"}));
}

TEST(Input, FocusTakesEveryTouchUntilReleasedOrRemoved) {
    auto stage = engine::Group::createStage();
    engine::Input input(*stage);
    Recorder rec;
    auto piece = box(*stage, 50, 50, 20, 20);
    auto other = box(*stage, 200, 200, 100, 100);
    piece->onTouch = [&](const TouchEvent& e) {
        rec.log.push_back("piece:" + std::string(engine::toString(e.phase)) + "@" + std::to_string(int(e.x)) +
                          " from " + std::to_string(int(e.xStart)));
        if (e.phase == TouchPhase::began) input.setFocus(piece.get());
        return true;
    };
    other->onTouch = rec.listener("other");

    input.dispatch(TouchPhase::began, 50, 50);
    input.dispatch(TouchPhase::moved, 200, 200);  // over `other`: still the piece's
    input.dispatch(TouchPhase::ended, 210, 200);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"piece:began@50 from 50", "piece:moved@200 from 50",
                                                  "piece:ended@210 from 50"}));
    EXPECT_EQ(input.focus(), piece.get());
    rec.log.clear();
    input.setFocus(nullptr);
    input.dispatch(TouchPhase::began, 200, 200);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"other:began"}));
    rec.log.clear();

    input.setFocus(piece.get());
    piece->removeSelf();  // a removed object loses the focus
    input.dispatch(TouchPhase::began, 200, 200);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"other:began"}));
    EXPECT_EQ(input.focus(), nullptr);
}

TEST(Input, TapFollowsAnEndedTouchNearWhereItBegan) {
    struct Case {
        float upX;
        TouchPhase end;
        bool taps;
    };
    const Case cases[] = {{100, TouchPhase::ended, true}, {108, TouchPhase::ended, true},
                          {130, TouchPhase::ended, false}, {100, TouchPhase::cancelled, false}};
    for (const auto& c : cases) {
        auto stage = engine::Group::createStage();
        engine::Input input(*stage);
        auto target = box(*stage, 100, 100, 80, 80);
        int taps = 0;
        target->onTap = [&](const engine::TapEvent& e) {
            EXPECT_EQ(e.target, target.get());
            ++taps;
            return true;
        };
        input.dispatch(TouchPhase::began, 100, 100);
        input.dispatch(c.end, c.upX, 100);
        EXPECT_EQ(taps, c.taps ? 1 : 0) << c.upX;
    }
}

TEST(Input, ListenerMayRemoveItsOwnObject) {
    auto stage = engine::Group::createStage();
    engine::Input input(*stage);
    auto group = engine::Group::create(stage.get());
    auto a = box(*group, 50, 50, 50, 50);
    int calls = 0;
    a->onTouch = [&](const TouchEvent&) {
        ++calls;
        group->removeAll();  // destroys a's last owner but the call is kept alive
        a.reset();
        return true;
    };
    input.dispatch(TouchPhase::began, 50, 50);
    EXPECT_EQ(calls, 1);
    input.dispatch(TouchPhase::began, 50, 50);
    EXPECT_EQ(calls, 1);
}
