// The display tree: drawing order and its changes, removal of whole branches, and the
// placement that groups pass on to what they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "described_objects.h"
#include "engine/scene/display.h"

namespace {

using enginetest::describedObjects;

using engine::DisplayObjectPtr;
using engine::Group;
using engine::GroupPtr;
using engine::Image;

// The object has no parent until a test inserts it. The file name is derived from the name, so
// "piece" is listed as "piece.png".
std::shared_ptr<Image> image(const std::string& name, float width = 10, float height = 10) {
    auto object = std::make_shared<Image>();
    object->name = name;
    object->file = name + ".png";
    object->width = width;
    object->height = height;
    return object;
}

// Names of the children, back to front (the order they are drawn in).
std::vector<std::string> order(const Group& group) {
    std::vector<std::string> names;
    for (const DisplayObjectPtr& child : group.children()) names.push_back(child->name);
    return names;
}

class DisplayTree : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each one starts with an empty stage.
    GroupPtr stage = Group::createStage();
};

TEST_F(DisplayTree, DrawingOrderFollowsInsertionAndMovesToFrontOrBack) {
    auto a = image("a"), b = image("b"), c = image("c"), d = image("d");
    for (const auto& object : {a, b, c}) stage->insert(object);
    EXPECT_EQ(order(*stage), (std::vector<std::string>{"a", "b", "c"})) << "a later insert is drawn over";

    a->toFront();
    EXPECT_EQ(order(*stage), (std::vector<std::string>{"b", "c", "a"}));
    a->toBack();
    EXPECT_EQ(order(*stage), (std::vector<std::string>{"a", "b", "c"}));
    c->toBack();
    EXPECT_EQ(order(*stage), (std::vector<std::string>{"c", "a", "b"}));

    // Place 1 lies between c and a, and those from a onward move up by one.
    stage->insertAt(1, d);
    EXPECT_EQ(order(*stage), (std::vector<std::string>{"c", "d", "a", "b"}));
    // Moving a child within its own group to a later place counts the place without it.
    stage->insertAt(3, c);
    // Place 3 was b's while c still stood at 0. Taking c out moves b down to 2, and c goes in
    // there, just before b.
    EXPECT_EQ(order(*stage), (std::vector<std::string>{"d", "a", "c", "b"}));
    stage->insertAt(99, d);
    EXPECT_EQ(order(*stage), (std::vector<std::string>{"a", "c", "b", "d"})) << "past the end is the front";
}

TEST_F(DisplayTree, InsertingIntoAnotherGroupMovesTheObject) {
    GroupPtr left = Group::create(stage.get()), right = Group::create(stage.get());
    auto piece = image("piece");
    left->insert(piece);
    // No removal comes first: the insert itself takes the piece out of its old group, so an object
    // never has two parents.
    right->insert(piece);
    EXPECT_EQ(left->numChildren(), 0u);
    ASSERT_EQ(right->numChildren(), 1u);
    EXPECT_EQ(piece->parent(), right.get());
    EXPECT_FALSE(piece->isRemoved());
    EXPECT_TRUE(piece->isShown());
}

TEST_F(DisplayTree, RemovingAGroupRemovesEverythingInItAndReinsertingRestoresIt) {
    GroupPtr scene = Group::create(stage.get());
    GroupPtr inner = Group::create(scene.get());
    auto deep = image("deep");
    inner->insert(deep);
    ASSERT_TRUE(deep->isShown());

    // Only the scene loses its parent. The inner group and the image stay attached below it, and
    // they count as removed because of what is above them.
    scene->removeSelf();
    EXPECT_EQ(stage->numChildren(), 0u);
    EXPECT_EQ(scene->parent(), nullptr);
    EXPECT_TRUE(inner->isRemoved());
    EXPECT_TRUE(deep->isRemoved()) << "a removed group takes its whole branch along";
    EXPECT_FALSE(deep->isShown());
    scene->removeSelf();  // a second removal changes nothing
    EXPECT_TRUE(deep->isRemoved());

    // One insert brings the whole branch back, since the links below the scene were never cut.
    stage->insert(scene);
    EXPECT_FALSE(deep->isRemoved());
    EXPECT_TRUE(deep->isShown());

    auto other = image("other");
    inner->insert(other);
    // Unlike removing the scene, this detaches the children themselves. The test's own shared
    // pointers keep them alive to be asked afterwards.
    inner->removeAll();
    EXPECT_EQ(inner->numChildren(), 0u);
    EXPECT_TRUE(deep->isRemoved());
    EXPECT_TRUE(other->isRemoved());
    EXPECT_EQ(other->parent(), nullptr);
}

TEST_F(DisplayTree, ShownOnlyWhenEveryParentIsVisibleAndOnTheStage) {
    GroupPtr scene = Group::create(stage.get());
    auto piece = image("piece");
    scene->insert(piece);
    EXPECT_TRUE(piece->isShown());
    scene->isVisible = false;
    EXPECT_FALSE(piece->isShown());
    scene->isVisible = true;

    // Created without a parent, this group is a root of its own but not a stage. Everything in it
    // is visible, so only the missing stage makes the image not shown.
    GroupPtr offStage = Group::create();
    auto loose = image("loose");
    offStage->insert(loose);
    EXPECT_FALSE(loose->isShown()) << "a tree that is not on the stage is not on screen";
}

TEST_F(DisplayTree, GroupsPassOnOffsetScaleAndOpacityAndHideWhatTheyHold) {
    GroupPtr field = Group::create(stage.get());
    field->x = 100;
    field->y = 50;
    field->xScale = 2;
    field->yScale = 0.5f;
    field->alpha = 0.5f;
    auto piece = image("piece", 20, 40);
    piece->x = 10;
    piece->y = 20;
    piece->alpha = 0.5f;
    piece->rotation = 30;
    field->insert(piece);
    auto hidden = image("hidden");
    hidden->isVisible = false;
    field->insert(hidden);

    // The group scales the child's place before adding its own: 100 + 10 * 2 = 120 and 50 + 20 *
    // 0.5 = 60.
    const engine::Vec2 centre = piece->contentPosition();
    EXPECT_FLOAT_EQ(centre.x, 120);
    EXPECT_FLOAT_EQ(centre.y, 60);
    // 40 by 20 content units on screen, centred on (120, 60).
    EXPECT_TRUE(piece->containsPoint({101, 51}));
    // The 20 by 40 image becomes 20 * 2 = 40 wide and 40 * 0.5 = 20 high, so it spans 100 to 140
    // across and 50 to 70 down. The hit area ignores the rotation of 30: turned by that much, the
    // box would no longer cover this corner.
    EXPECT_TRUE(piece->containsPoint({139, 69}));
    EXPECT_FALSE(piece->containsPoint({141, 60}));
    EXPECT_FALSE(piece->containsPoint({120, 71}));

    nlohmann::json objects = describedObjects(*stage);
    ASSERT_EQ(objects.size(), 1u) << "hidden objects are not listed: " << objects.dump();
    EXPECT_EQ(objects[0]["image"], "piece.png");
    EXPECT_FLOAT_EQ(objects[0]["x"].get<float>(), 120);
    EXPECT_FLOAT_EQ(objects[0]["y"].get<float>(), 60);
    EXPECT_FLOAT_EQ(objects[0]["width"].get<float>(), 40);
    EXPECT_FLOAT_EQ(objects[0]["height"].get<float>(), 20);
    // Opacities multiply on the way down: 0.5 for the group times 0.5 for the image gives 0.25.
    EXPECT_FLOAT_EQ(objects[0]["alpha"].get<float>(), 0.25f);
    // The angle is the image's own, unchanged by the group's uneven scale.
    EXPECT_FLOAT_EQ(objects[0]["angle"].get<float>(), 30);

    // The image's own flag stays true, so the empty list comes from the group alone.
    field->isVisible = false;
    objects = describedObjects(*stage);
    EXPECT_TRUE(objects.empty()) << "a hidden group hides everything in it";
}

}  // namespace
