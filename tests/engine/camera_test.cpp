// A group's camera: what it holds is drawn, hit by touches, framed by the focus ring and
// dumped where the camera shows it, and a group without one is dumped as before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "described_objects.h"
#include "engine/render/draw_list.h"
#include "engine/scene/display.h"
#include "engine/scene/input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine_fixture.h"

namespace {

using engine::Group;
using engine::GroupPtr;
using engine::Image;
using engine::Vec2;

// Builds the image by hand and inserts it, so the tests on a bare stage need no engine. The parent
// shares ownership, and the returned pointer serves for asking where the image ended up.
std::shared_ptr<Image> image(Group& parent, const std::string& name, float x, float y, float size = 20) {
    auto object = std::make_shared<Image>();
    object->name = name;
    object->file = name + ".png";
    object->x = x;
    object->y = y;
    object->width = object->height = size;
    parent.insert(object);
    return object;
}

nlohmann::json dumpOf(const Group& stage) { return enginetest::describedObjects(stage); }

// A child's place on screen is the group's position plus its scale times the child's position less
// the camera's. The scale of 2 and the offset of 10 are there to catch a camera applied in the
// wrong order: it counts in the field's units, before scaling.
TEST(GroupCamera, ShiftsDrawingPlacementAndTheDumpByWhereItLooks) {
    GroupPtr stage = Group::createStage();
    GroupPtr field = Group::create(stage.get());
    field->name = "field";
    field->x = 10;
    field->xScale = field->yScale = 2;
    auto piece = image(*field, "piece", 50, -200);
    field->setCamera({0, -300});  // the view has climbed 300 units of the field

    // On screen: 10 + 2 * (50 - 0) = 110 across, 2 * (-200 + 300) = 200 down.
    const Vec2 at = piece->contentPosition();
    EXPECT_FLOAT_EQ(at.x, 110);
    EXPECT_FLOAT_EQ(at.y, 200);
    EXPECT_TRUE(piece->containsPoint({110, 200}));
    // Without the camera the piece would show at 2 * -200 = -400, so a hit there would mean the
    // camera was ignored.
    EXPECT_FALSE(piece->containsPoint({110, -400})) << "the piece's own units are not the screen's";

    engine::DrawList frame;
    stage->draw(frame, engine::DrawContext{});
    ASSERT_EQ(frame.size(), 1u);
    // The first three values are the centre across, the centre down and the width, here 20 * 2 =
    // 40.
    EXPECT_FLOAT_EQ(frame[0].values[0], 110);
    EXPECT_FLOAT_EQ(frame[0].values[1], 200);
    EXPECT_FLOAT_EQ(frame[0].values[2], 40);

    const nlohmann::json objects = dumpOf(*stage);
    ASSERT_EQ(objects.size(), 2u) << objects.dump();
    // The group's own entry keeps its plain position, because a camera moves what the group holds
    // and not the group.
    EXPECT_EQ(objects[0], (nlohmann::json{{"camera", {0, -300}}, {"name", "field"}, {"x", 10}, {"y", 0}}));
    EXPECT_FLOAT_EQ(objects[1]["y"].get<float>(), 200);

    // Where a point of the screen lies in the field: the inverse, for a finger's drag.
    const Vec2 local = piece->parentPointOf({110, 200});
    // Worked backwards: (110 - 10) / 2 + 0 = 50 across and 200 / 2 - 300 = -200 down.
    EXPECT_FLOAT_EQ(local.x, 50);
    EXPECT_FLOAT_EQ(local.y, -200);
}

TEST(GroupCamera, AGroupWithoutOneIsDumpedAsBeforeAndOneAtTheOriginIsNamed) {
    GroupPtr stage = Group::createStage();
    GroupPtr plain = Group::create(stage.get());
    image(*plain, "piece", 30, 40);
    const std::string before = dumpOf(*stage).dump();
    EXPECT_EQ(before.find("camera"), std::string::npos);

    // A camera at the origin shifts nothing, yet it counts as set and gets its entry in the dump;
    // only clearing it brings the earlier dump back.
    plain->setCamera({0, 0});
    const nlohmann::json named = dumpOf(*stage);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0], (nlohmann::json{{"camera", {0, 0}}, {"x", 0}, {"y", 0}}));

    plain->clearCamera();
    EXPECT_EQ(dumpOf(*stage).dump(), before);
}

// The piece sits at its group's origin, so its place comes from the cameras alone: 0 + 20 across
// and 50 + 100 = 150 down. The way back has to undo both.
TEST(GroupCamera, NestedCamerasAddUp) {
    GroupPtr stage = Group::createStage();
    GroupPtr outer = Group::create(stage.get());
    GroupPtr inner = Group::create(outer.get());
    auto piece = image(*inner, "piece", 0, 0);
    outer->setCamera({0, -100});
    inner->setCamera({-20, -50});
    const Vec2 at = piece->contentPosition();
    EXPECT_FLOAT_EQ(at.x, 20);
    EXPECT_FLOAT_EQ(at.y, 150);
    const Vec2 back = piece->parentPointOf(at);
    EXPECT_FLOAT_EQ(back.x, 0);
    EXPECT_FLOAT_EQ(back.y, 0);
}

// For the tests that need real touch input and focus, which a bare stage doesn't have.
class CameraInEngine : public enginetest::EngineTest {};

TEST_F(CameraInEngine, ATouchLandsOnWhatTheCameraShowsUnderTheFinger) {
    GroupPtr field = Group::create(&eng().stage());
    auto low = image(*field, "low", 160, 400, 40);
    auto high = image(*field, "high", 160, 100, 40);
    std::vector<std::string> touched;
    for (auto& piece : {low, high}) {
        // The name is copied into the listener, which outlives the loop variable. Logging only the
        // began phase gives one entry for each tap, though the listener takes the other phases
        // too.
        piece->onTouch = [&touched, name = piece->name](const engine::TouchEvent& event) {
            if (event.phase == engine::TouchPhase::began) touched.push_back(name);
            return true;
        };
    }
    touch(engine::TouchPhase::began, 160, 400);
    touch(engine::TouchPhase::ended, 160, 400);
    // The view climbs 300 units: the high piece now shows where the low one was.
    field->setCamera({0, -300});
    touch(engine::TouchPhase::began, 160, 400);
    touch(engine::TouchPhase::ended, 160, 400);
    EXPECT_EQ(touched, (std::vector<std::string>{"low", "high"}));
    // With the camera at -300, this spot looks at y -200 of the field, where nothing lies; the low
    // piece now shows at 700, below the screen.
    EXPECT_EQ(eng().input().touchTargetAt({160, 100}), nullptr) << "the high piece has left that spot";
}

TEST_F(CameraInEngine, TheFocusRingFramesAButtonWhereTheCameraShowsIt) {
    // The ring is built from this corner image, so the file is written before the focus first
    // moves.
    enginetest::writePng(assets_ / "focus-corner.png", 12, 12, 255, 200, 0);
    GroupPtr field = Group::create(&eng().stage());
    engine::ButtonSpec desc;
    desc.defaultFile = "red.png";
    desc.defaultSize = {40, 30};
    desc.id = "climber";
    desc.onEvent = [](engine::ButtonEvent&) {};
    auto button = engine::Button::create(eng(), *field, desc, 160, -100);
    field->setCamera({0, -400});  // the button shows at y 300
    engine::FocusNavigator& focus = ui().focus();
    ASSERT_TRUE(focus.move(engine::FocusMove::next)) << "a button the camera brings on screen takes the focus";
    eng().step();
    ASSERT_NE(focus.ring(), nullptr);
    // The limits start far beyond any screen position, so the first corner replaces both.
    // Comparing only the middle of the ring with the button's centre leaves the test free of how
    // far the ring stands off the button.
    float top = 1e9f, bottom = -1e9f;
    for (const auto& corner : static_cast<const Group*>(focus.ring())->children()) {
        const auto box = corner->contentBox();
        top = std::min(top, box.y - box.height / 2);
        bottom = std::max(bottom, box.y + box.height / 2);
    }
    EXPECT_NEAR((top + bottom) / 2, 300, 0.01);
}

}  // namespace
