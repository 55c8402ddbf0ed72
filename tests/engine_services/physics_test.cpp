// Physics over Box2D: gravity and scale, contacts, removal, sensors, type changes and
// bodies that game code moves.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/scene/physics.h"

namespace {

using engine::BodyId;
using engine::BodyPart;
using engine::BodySpec;
using engine::BodyType;
using engine::ContactEvent;
using engine::Physics;
using engine::Vec2;

// Sixty steps make one simulated second, so steps(30) is half a second and steps(180) three; the
// expected distances and speeds below are worked out from that.
constexpr double kStep = 1.0 / 60.0;

// The corners are relative to the body's own origin, which sits at the object's x and y. box(20,
// 20) reaches 10 units each way, so a crate placed at y 300 has its bottom at 310.
std::vector<Vec2> box(float w, float h) {
    // Clockwise on screen (y down): top-left, top-right, bottom-right, bottom-left.
    return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

BodySpec desc(BodyType type, std::vector<Vec2> polygon, float bounce = 0) {
    BodySpec s;
    s.type = type;
    BodyPart part;
    part.polygon = std::move(polygon);
    part.bounce = bounce;
    s.parts.push_back(part);
    return s;
}

// A copy of one event's fields, so it can be checked after the listener has returned. otherObject
// is a plain pointer that keeps nothing alive; the tests compare it for identity and never follow
// it.
struct Recorded {
    ContactEvent::Phase phase;
    BodyId self, other;
    engine::DisplayObject* otherObject;
};

class PhysicsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the stage outlives the physics that works on its
    // objects.
    engine::GroupPtr stage = engine::Group::create();
    Physics physics;

    void SetUp() override { physics.start(); }

    // Sets only the displayed rectangle. The collision shape comes separately, from the polygon or
    // radius handed to addBody, so a test has to keep the two in agreement itself.
    std::shared_ptr<engine::Rect> rect(float x, float y, float w, float h) {
        auto r = std::make_shared<engine::Rect>();
        r->x = x;
        r->y = y;
        r->width = w;
        r->height = h;
        stage->insert(r);
        return r;
    }

    // A base 200 wide, its top at y = 400.
    BodyId addBase() {
        // Kept in a member so that tests can compare it with an event's otherObject. The base
        // spans x 60 to 260, and a body reaching 10 units below its origin comes to rest at 400 -
        // 10 = 390, the height many tests expect.
        base = rect(160, 410, 200, 20);
        return physics.addBody(base, desc(BodyType::staticBody, box(200, 20)));
    }

    // The listener holds a reference to the vector, so the vector must live for as long as the
    // world is still stepped with that body in it.
    void record(BodyId id, std::vector<Recorded>& into) {
        physics.setContactListener(id, [&into](const ContactEvent& e) {
            into.push_back({e.phase, e.self, e.other, e.otherObject});
        });
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) physics.step(kStep);
    }

    // Returns the number of the step after which the condition first held, or -1 when the limit
    // (ten seconds by default) runs out, hence the callers' check for more than 0. The condition
    // is first looked at after one step, even if it already holds.
    template <typename Done>
    int stepUntil(Done done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            physics.step(kStep);
            if (done()) return i;
        }
        return -1;
    }

    // Looks in the Box2D world itself, where each body carries its BodyId as user data. The answer
    // is also false when no body has that id.
    bool isAwake(BodyId id) {
        for (b2Body* b = physics.world().GetBodyList(); b; b = b->GetNext()) {
            if (b->GetUserData().pointer == id) return b->IsAwake();
        }
        return false;
    }

    // Null until addBase() is called.
    std::shared_ptr<engine::Rect> base;
};

// The textbook formula would give 147 units of fall in a second. Updating the speed before the
// position adds 2.45 to that, and the tolerance of 1 is tight enough to tell the two apart.
TEST_F(PhysicsTest, BoxFallsAtNinePointEightMetresPerSecondSquaredInContentUnits) {
    auto crate = rect(160, 100, 20, 20);
    BodyId id = physics.addBody(crate, desc(BodyType::dynamicBody, box(20, 20)));

    steps(60);

    // One second of free fall: 9.8 m/s at 30 units per metre.
    EXPECT_NEAR(physics.linearVelocity(id).y, 294.0f, 1.0f);
    EXPECT_NEAR(physics.linearVelocity(id).x, 0.0f, 1e-3f);
    // Semi-implicit Euler over 60 steps: 294 * (60 * 61 / 2) / 3600 units.
    EXPECT_NEAR(crate->y - 100, 149.45f, 1.0f);
    EXPECT_FLOAT_EQ(crate->x, 160);
    EXPECT_NEAR(crate->rotation, 0, 1e-3f);
}

TEST_F(PhysicsTest, NothingMovesWhilePausedAndStateIsKept) {
    auto crate = rect(160, 100, 20, 20);
    BodyId id = physics.addBody(crate, desc(BodyType::dynamicBody, box(20, 20)));
    steps(30);
    const float y = crate->y;
    const float vy = physics.linearVelocity(id).y;

    physics.pause();
    EXPECT_FALSE(physics.isRunning());
    steps(30);
    EXPECT_FLOAT_EQ(crate->y, y);

    physics.start();
    physics.step(kStep);
    EXPECT_GT(crate->y, y);
    // One step adds 294 / 60 = 4.9 to the speed held before the pause, about 147 after half a
    // second of falling. A start that reset the speed would leave only 4.9 and fail here.
    EXPECT_NEAR(physics.linearVelocity(id).y, vy + 294.0f / 60, 0.1f);
}

TEST_F(PhysicsTest, LandingAndLeavingReportToBothBodiesNamingTheOther) {
    BodyId baseId = addBase();
    auto crate = rect(160, 300, 20, 20);
    BodyId crateId = physics.addBody(crate, desc(BodyType::dynamicBody, box(20, 20)));
    std::vector<Recorded> baseEvents, crateEvents;
    record(baseId, baseEvents);
    record(crateId, crateEvents);

    // Stops at the first step in which the crate hears something, so the size checks that follow
    // also demand that the base was told within that same step.
    ASSERT_GT(stepUntil([&] { return !crateEvents.empty(); }), 0);
    ASSERT_EQ(crateEvents.size(), 1u);
    ASSERT_EQ(baseEvents.size(), 1u);
    EXPECT_EQ(crateEvents[0].phase, ContactEvent::Phase::began);
    EXPECT_EQ(crateEvents[0].self, crateId);
    EXPECT_EQ(crateEvents[0].other, baseId);
    EXPECT_EQ(crateEvents[0].otherObject, base.get());
    EXPECT_EQ(baseEvents[0].phase, ContactEvent::Phase::began);
    EXPECT_EQ(baseEvents[0].self, baseId);
    EXPECT_EQ(baseEvents[0].other, crateId);
    EXPECT_EQ(baseEvents[0].otherObject, crate.get());

    // Rests on the base: the bottom at y 400.
    steps(60);
    EXPECT_NEAR(crate->y, 390, 0.5f);
    // A contact that merely goes on is not reported again: a second of resting adds no event to
    // the one from the landing.
    EXPECT_EQ(crateEvents.size(), 1u);

    // Negative y is up. The push lifts the crate off the base, which has to end the contact for
    // both bodies.
    physics.setLinearVelocity(crateId, {0, -200});
    ASSERT_GT(stepUntil([&] { return crateEvents.size() > 1; }), 0);
    EXPECT_EQ(crateEvents.back().phase, ContactEvent::Phase::ended);
    EXPECT_EQ(crateEvents.back().other, baseId);
    ASSERT_EQ(baseEvents.size(), 2u);
    EXPECT_EQ(baseEvents.back().phase, ContactEvent::Phase::ended);
    EXPECT_EQ(baseEvents.back().other, crateId);
}

TEST_F(PhysicsTest, ListenerMayRemoveBodiesAndRemovedBodiesGetNoFurtherEvents) {
    BodyId baseId = addBase();
    std::vector<Recorded> baseEvents;
    record(baseId, baseEvents);
    // Two crates landing in the same step: the first listener removes both.
    auto left = rect(130, 300, 20, 20);
    auto right = rect(190, 300, 20, 20);
    BodyId leftId = physics.addBody(left, desc(BodyType::dynamicBody, box(20, 20)));
    BodyId rightId = physics.addBody(right, desc(BodyType::dynamicBody, box(20, 20)));
    int leftCalls = 0, rightCalls = 0;
    // The listener removes its own body while it is being called, and the other crate with it.
    // That crate lands in the same step, so its event must be dropped although its contact has
    // already begun. leftCalls staying at 1 shows that the removal does not call this listener
    // again.
    physics.setContactListener(leftId, [&](const ContactEvent&) {
        ++leftCalls;
        physics.removeBody(leftId);
        physics.removeBody(rightId);
        physics.removeBody(rightId);  // idempotent
    });
    physics.setContactListener(rightId, [&](const ContactEvent&) { ++rightCalls; });

    ASSERT_GT(stepUntil([&] { return leftCalls > 0; }), 0);
    EXPECT_EQ(leftCalls, 1);
    EXPECT_EQ(rightCalls, 0);
    EXPECT_FALSE(physics.exists(leftId));
    EXPECT_FALSE(physics.exists(rightId));
    EXPECT_EQ(physics.bodyOf(left.get()), engine::kNoBody);
    EXPECT_EQ(physics.objectOf(leftId), nullptr);
    EXPECT_EQ(physics.bodyCount(), 1u);

    // The base, which both crates touched, hears each contact end once, with no object to
    // name, and nothing else of them.
    const std::size_t seen = baseEvents.size();
    steps(60);
    // Only events after the mark count, which leaves out the landings. No ended event would leave
    // the base holding a contact with a body that is gone, and two would unbalance any count of
    // contacts. The id still identifies the removed body when the object pointer no longer can.
    for (BodyId gone : {leftId, rightId}) {
        int ended = 0;
        for (std::size_t i = seen; i < baseEvents.size(); ++i) {
            if (baseEvents[i].other != gone) continue;
            EXPECT_EQ(baseEvents[i].phase, ContactEvent::Phase::ended);
            EXPECT_EQ(baseEvents[i].otherObject, nullptr);
            ++ended;
        }
        EXPECT_EQ(ended, 1) << "body " << gone;
    }
    // The objects stay where the bodies left them.
    const float y = left->y;
    steps(10);
    // With its body still attached, a crate falling from rest would move about 4.5 units in ten
    // steps.
    EXPECT_FLOAT_EQ(left->y, y);
}

TEST_F(PhysicsTest, ObjectRemovedByAListenerSilencesItsBodyAtOnce) {
    addBase();
    auto left = rect(130, 300, 20, 20);
    auto right = rect(190, 300, 20, 20);
    BodyId leftId = physics.addBody(left, desc(BodyType::dynamicBody, box(20, 20)));
    BodyId rightId = physics.addBody(right, desc(BodyType::dynamicBody, box(20, 20)));
    int rightCalls = 0;
    physics.setContactListener(leftId, [&](const ContactEvent&) { right->removeSelf(); });
    physics.setContactListener(rightId, [&](const ContactEvent&) { ++rightCalls; });

    // The loop ends with the very step in which the left crate's listener ran, so the checks below
    // cannot lean on a later step to clear the body away. Here the object is removed, not the
    // body, and the body has to follow.
    ASSERT_GT(stepUntil([&] { return right->isRemoved(); }), 0);
    EXPECT_EQ(rightCalls, 0);
    EXPECT_FALSE(physics.exists(rightId));
    EXPECT_TRUE(physics.exists(leftId));
}

TEST_F(PhysicsTest, ListenerMayMakeBodiesSensorsOrChangeTheirType) {
    addBase();
    // A crate that turns into a sensor on landing drops through the base.
    auto ghost = rect(100, 300, 20, 20);
    BodyId ghostId = physics.addBody(ghost, desc(BodyType::dynamicBody, box(20, 20)));
    physics.setContactListener(ghostId, [&](const ContactEvent& e) {
        if (e.phase == ContactEvent::Phase::began) physics.setSensor(ghostId, true);
    });
    // A hanging static block that a falling crate knocks loose.
    auto hanging = rect(220, 200, 20, 20);
    BodyId hangingId = physics.addBody(hanging, desc(BodyType::staticBody, box(20, 20)));
    auto hammer = rect(220, 100, 20, 20);
    physics.addBody(hammer, desc(BodyType::dynamicBody, box(20, 20)));
    physics.setContactListener(hangingId, [&](const ContactEvent&) {
        // Box2D does not allow a type change while its world is locked inside a step, so a change
        // asked for by a listener has to take effect outside that lock.
        physics.setType(hangingId, BodyType::dynamicBody);
    });

    // Two seconds are just enough. The hammer falls 80 units to the block in about 0.74 s, and the
    // block then needs at most 1.14 s for the 190 units down to the base.
    steps(120);
    EXPECT_TRUE(physics.isSensor(ghostId));
    EXPECT_GT(ghost->y, 420) << "fell through the base";
    EXPECT_EQ(physics.type(hangingId), BodyType::dynamicBody);
    EXPECT_NEAR(hanging->y, 390, 0.6f) << "knocked loose, it lands on the base";
}

TEST_F(PhysicsTest, BodyOfARemovedObjectGoesBeforeTheNextStep) {
    BodyId baseId = addBase();
    std::vector<Recorded> baseEvents;
    record(baseId, baseEvents);
    auto crate = rect(160, 385, 20, 20);  // already overlapping the base
    BodyId crateId = physics.addBody(crate, desc(BodyType::dynamicBody, box(20, 20)));

    crate->removeSelf();
    physics.step(kStep);
    EXPECT_FALSE(physics.exists(crateId));
    EXPECT_TRUE(baseEvents.empty());

    // A body whose object is simply dropped by everyone goes too.
    {
        // This object never joins the stage, and its only shared_ptr here ends with the block. The
        // body can go only if physics does not keep the object alive itself.
        auto temporary = std::make_shared<engine::Rect>();
        temporary->x = 100;
        physics.addBody(temporary, desc(BodyType::dynamicBody, box(10, 10)));
    }
    physics.step(kStep);
    EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(PhysicsTest, SensorReportsContactsButLetsBodiesPass) {
    BodyId baseId = addBase();
    auto ghost = rect(160, 300, 20, 20);
    BodySpec ghostSpec = desc(BodyType::dynamicBody, box(20, 20));
    ghostSpec.isSensor = true;
    BodyId ghostId = physics.addBody(ghost, ghostSpec);
    std::vector<Recorded> events;
    record(ghostId, events);
    EXPECT_TRUE(physics.isSensor(ghostId));
    EXPECT_FALSE(physics.isSensor(baseId));

    // At y 450 the ghost's top edge is at 440, clear of the base's underside at 420, so the
    // contact has both begun and ended by the time the events are counted.
    ASSERT_GT(stepUntil([&] { return ghost->y > 450; }), 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, ContactEvent::Phase::began);
    EXPECT_EQ(events[1].phase, ContactEvent::Phase::ended);
    EXPECT_EQ(events[0].other, baseId);

    // Made solid again, a second crate comes to rest on the base instead.
    auto crate = rect(160, 300, 20, 20);
    BodySpec solid = ghostSpec;
    BodyId crateId = physics.addBody(crate, solid);
    // The spec is a copy of the ghost's, so this crate starts out as a sensor and has to turn
    // solid before its first step.
    physics.setSensor(crateId, false);
    EXPECT_FALSE(physics.isSensor(crateId));
    steps(120);
    EXPECT_NEAR(crate->y, 390, 0.5f);
}

TEST_F(PhysicsTest, StaticBodyHangsUntilSwitchedToDynamic) {
    auto crate = rect(160, 100, 20, 20);
    BodyId id = physics.addBody(crate, desc(BodyType::staticBody, box(20, 20)));
    steps(30);
    EXPECT_FLOAT_EQ(crate->y, 100);
    EXPECT_EQ(physics.type(id), BodyType::staticBody);

    physics.setType(id, BodyType::dynamicBody);
    EXPECT_EQ(physics.type(id), BodyType::dynamicBody);
    steps(30);
    // Half a second of falling from rest gives about 38 units and a speed of 147, so both limits
    // leave a small margin.
    EXPECT_GT(crate->y, 130);
    EXPECT_GT(physics.linearVelocity(id).y, 140);
}

// A crate resting (and asleep) on a base; a static obstacle that game code moves must
// still push it, whether moved by x or by rotation.
struct MovedStatic {
    const char* name;
    float startX, startY, width, height;
    float dx, dRotation;  // applied every 50 ms
};

// GoogleTest finds this overload through the parameter's namespace and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const MovedStatic& c, std::ostream* out) { *out << c.name; }

class MovedStaticTest : public PhysicsTest, public ::testing::WithParamInterface<MovedStatic> {};

TEST_P(MovedStaticTest, PushesARestingDynamicBody) {
    const MovedStatic& c = GetParam();
    addBase();
    auto crate = rect(160, 390, 20, 20);
    BodyId crateId = physics.addBody(crate, desc(BodyType::dynamicBody, box(20, 20)));
    auto obstacle = rect(c.startX, c.startY, c.width, c.height);
    physics.addBody(obstacle, desc(BodyType::staticBody, box(c.width, c.height)));
    // Three seconds let the crate settle and fall asleep. Sleep is the point of the test: the
    // solver passes over a sleeping body until something wakes it, and moving a static object must
    // do so.
    steps(180);
    ASSERT_FALSE(isAwake(crateId)) << "the crate should have gone to sleep";
    // Measured only after settling, because the turning bar covers y 392 to 398 and so starts
    // inside the crate, which spans 380 to 400. What that overlap does to the crate must not count
    // as a push.
    const float x = crate->x, y = crate->y, rotation = crate->rotation;

    for (int i = 0; i < 60; ++i) {
        // Every third step is 50 ms, which makes 20 moves in the second. The swept block travels
        // 80 units, from x 100 to 180, and meets the crate's left side at 150 once its own centre
        // is at 140.
        if (i % 3 == 0) {
            obstacle->x += c.dx;
            obstacle->rotation += c.dRotation;
        }
        physics.step(kStep);
    }
    // Adds up shift and turn, so one limit serves both the block that slides the crate and the bar
    // that tips it.
    const float moved = std::fabs(crate->x - x) + std::fabs(crate->y - y) + std::fabs(crate->rotation - rotation);
    EXPECT_GT(moved, 5.0f) << c.name;
}

// The last argument names each case after its parameter. GoogleTest accepts only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Obstacles, MovedStaticTest,
                         ::testing::Values(MovedStatic{"sweptBlock", 100, 390, 20, 20, 4, 0},
                                           MovedStatic{"turningBar", 160, 395, 100, 6, 0, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DynamicObjectMovedByGameCodeTakesItsBodyAlong) {
    auto crate = rect(160, 100, 20, 20);
    BodyId id = physics.addBody(crate, desc(BodyType::dynamicBody, box(20, 20)));
    physics.step(kStep);
    crate->x = 40;
    crate->y = 60;
    crate->rotation = 90;
    physics.step(kStep);
    EXPECT_NEAR(crate->x, 40, 0.01f);
    // Looser than x because gravity still acts during the step.
    EXPECT_NEAR(crate->y, 60, 1.0f);
    EXPECT_NEAR(crate->rotation, 90, 0.01f);
    b2Body* body = physics.world().GetBodyList();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetUserData().pointer, id);
    // Box2D keeps positions in metres, so the value is scaled back to content units before
    // comparing: 40 units are 40 / 30 metres.
    EXPECT_NEAR(body->GetPosition().x * engine::kUnitsPerMetre, 40, 0.01f);
}

struct Outline {
    const char* name;
    std::vector<Vec2> polygon;
    float restingY;  // centre of a body whose lowest point touches the base
};

void PrintTo(const Outline& c, std::ostream* out) { *out << c.name; }

class OutlineTest : public PhysicsTest, public ::testing::WithParamInterface<Outline> {};

TEST_P(OutlineTest, EitherWindingLandsOnTheBase) {
    addBase();
    auto piece = rect(160, 300, 20, 20);
    physics.addBody(piece, desc(BodyType::dynamicBody, GetParam().polygon));
    steps(180);
    EXPECT_NEAR(piece->y, GetParam().restingY, 0.6f);
    EXPECT_NEAR(piece->x, 160, 0.5f);
}

// The first two outlines are the same box listed in opposite directions. The resting height is 400
// less the largest y in the outline: 400 - 10 = 390 for the boxes and 400 - 5 = 395 for the
// triangle.
INSTANTIATE_TEST_SUITE_P(
    Windings, OutlineTest,
    ::testing::Values(Outline{"clockwiseOnScreen", {{-20, 10}, {-20, -10}, {20, -10}, {20, 10}}, 390},
                      Outline{"counterClockwiseOnScreen", {{-20, 10}, {20, 10}, {20, -10}, {-20, -10}}, 390},
                      Outline{"triangleClockwise", {{0, -10}, {15, 5}, {-15, 5}}, 395}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, UnusablePartsAreRefused) {
    auto piece = rect(0, 0, 10, 10);
    // Box2D takes polygons of three to eight vertices that enclose an area; each entry breaks one
    // of these conditions.
    const std::vector<std::vector<Vec2>> bad = {
        {},
        {{0, 0}, {10, 0}},
        {{0, 0}, {5, 0}, {10, 0}},  // no area
        {{0, 0}, {1, 0}, {2, 1}, {3, 3}, {3, 5}, {2, 7}, {0, 8}, {-2, 7}, {-3, 4}},  // nine vertices
    };
    for (const auto& polygon : bad) {
        EXPECT_THROW(physics.addBody(piece, desc(BodyType::dynamicBody, polygon)), std::invalid_argument)
            << polygon.size() << " vertices";
    }
    EXPECT_THROW(physics.addBody(piece, BodySpec{}), std::invalid_argument);
    EXPECT_THROW(physics.addBody(nullptr, desc(BodyType::dynamicBody, box(10, 10))), std::invalid_argument);
    // A refused call must leave nothing behind, not even a body without a shape.
    EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsTest, CircleRestsOnItsRadiusAndBounces) {
    addBase();
    auto ball = rect(160, 200, 20, 20);
    // The type is left at its default, and the fall that follows relies on that default being
    // dynamic.
    BodySpec ballSpec;
    BodyPart part;
    part.radius = 10;
    part.bounce = 0.8f;
    ballSpec.parts.push_back(part);
    BodyId id = physics.addBody(ball, ballSpec);
    std::vector<Recorded> events;
    record(id, events);

    ASSERT_GT(stepUntil([&] { return !events.empty(); }), 0);
    physics.step(kStep);
    // The ball falls 190 units and arrives at about 334 units per second; a bounce of 0.8 sends it
    // up at roughly 267, far beyond the limit. Box2D uses the larger bounce of the two bodies, so
    // the base's 0 does not dampen it.
    EXPECT_LT(physics.linearVelocity(id).y, -100) << "bounced back up";

    // Without bounce a ball settles on its radius.
    auto still = rect(100, 300, 20, 20);
    // The first spec holds its own copy of the part, so the bouncing ball is not affected.
    part.bounce = 0;
    BodySpec stillSpec;
    stillSpec.parts.push_back(part);
    physics.addBody(still, stillSpec);
    steps(120);
    EXPECT_NEAR(still->y, 390, 0.6f);
}

TEST_F(PhysicsTest, PartsOfOneBodyMoveTogether) {
    addBase();
    // An L: a tall bar and a foot to its right, one body.
    auto piece = rect(160, 300, 40, 40);
    BodySpec l;
    l.type = BodyType::dynamicBody;
    BodyPart bar, foot;
    // Box2D polygons are convex and an L is not, so it is built from two rectangles that meet
    // along x = -10.
    bar.polygon = {{-20, -20}, {-10, -20}, {-10, 20}, {-20, 20}};
    foot.polygon = {{-10, 10}, {20, 10}, {20, 20}, {-10, 20}};
    l.parts = {bar, foot};
    BodyId id = physics.addBody(piece, l);
    steps(180);
    EXPECT_EQ(physics.bodyCount(), 2u);
    EXPECT_EQ(physics.objectOf(id), piece.get());
    // Lands flat on the foot's bottom edge, whole.
    EXPECT_NEAR(piece->y, 380, 0.6f);
    // The L stays upright because its centre of mass, about 6 units left of the origin, lies above
    // the bottom edge, which runs from -20 to 20.
    EXPECT_NEAR(piece->rotation, 0, 0.5f);
    int fixtures = 0;
    for (b2Body* b = physics.world().GetBodyList(); b; b = b->GetNext()) {
        if (b->GetUserData().pointer == id) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
        }
    }
    // One fixture for each part, both on the single body that carries the id.
    EXPECT_EQ(fixtures, 2);
}

}  // namespace

namespace {

// Two runs of the same scene end in exactly the same place: replays depend on it.
std::vector<float> runTumblingStack() {
    // Stage and physics are created afresh on each call, so nothing carries over from one run to
    // the next.
    auto stage = engine::Group::create();
    Physics physics;
    physics.start();
    auto base = std::make_shared<engine::Rect>();
    base->x = 160;
    base->y = 410;
    stage->insert(base);
    physics.addBody(base, desc(BodyType::staticBody, box(200, 20)));
    std::vector<std::shared_ptr<engine::Rect>> pieces;
    for (int i = 0; i < 12; ++i) {
        auto piece = std::make_shared<engine::Rect>();
        // Pieces are staggered sideways (150, 159.5, 169), stacked 24 units apart and each turned
        // 11 further than the last, so they topple and collide in many ways instead of settling as
        // a neat column.
        piece->x = 150 + (i % 3) * 9.5f;
        piece->y = 380 - i * 24.0f;
        piece->rotation = i * 11.0f;
        stage->insert(piece);
        BodyId id = physics.addBody(piece, desc(BodyType::dynamicBody, box(22, 18)));
        if (i == 5) {
            // Removal from inside a listener is part of the scene, so it has to be repeatable too.
            // The object stays in the list, and its last placement is compared like the others.
            physics.setContactListener(id, [&physics, id](const ContactEvent&) { physics.removeBody(id); });
        }
        pieces.push_back(piece);
    }
    for (int i = 0; i < 300; ++i) physics.step(kStep);
    std::vector<float> placement;
    for (const auto& piece : pieces) placement.insert(placement.end(), {piece->x, piece->y, piece->rotation});
    return placement;
}

TEST(PhysicsReplay, SameSceneEndsBitForBitTheSame) {
    const std::vector<float> first = runTumblingStack();
    const std::vector<float> second = runTumblingStack();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality on purpose: a tolerance would hide small differences that grow over a longer
    // replay.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
