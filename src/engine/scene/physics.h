#pragma once
// Rigid-body physics over Box2D. Bodies are attached to display objects: a dynamic body
// moves its object after each step; an object that game code moves (x, y, rotation, also
// through a transition) takes its body along before the next step. Coordinates are content
// units, y down, angles in degrees clockwise; 30 content units are one metre and gravity is
// 9.8 m/s² downward. Contacts are queued during the step and delivered after it (began,
// then ended), to each body's listener with the other body; listeners may remove bodies,
// make them sensors or change their type. A removed body gets no further events; the bodies
// it touched hear their contact with it end after the next step (with no other object).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/display.h"

class b2World;

namespace engine {

using BodyId = std::uint64_t;  // 0 is never a body
inline constexpr BodyId kNoBody = 0;

inline constexpr float kUnitsPerMetre = 30.0f;
inline constexpr float kGravity = 9.8f;  // m/s², downward

enum class BodyType { staticBody, dynamicBody, kinematicBody };

// One convex part of a body: a polygon (clockwise on screen, y down, relative to the
// object's centre, at most 8 vertices) or, when `radius` > 0, a circle on the centre.
struct BodyPart {
    std::vector<Vec2> polygon;
    float radius = 0;
    float density = 1;
    float friction = 0.3f;
    float bounce = 0;
};

struct BodySpec {
    BodyType type = BodyType::dynamicBody;
    std::vector<BodyPart> parts;
    bool isSensor = false;
};

struct ContactEvent {
    enum class Phase { began, ended };
    Phase phase = Phase::began;
    BodyId self = kNoBody;
    BodyId other = kNoBody;
    DisplayObject* otherObject = nullptr;
};
using ContactListener = std::function<void(const ContactEvent&)>;

class Physics {
public:
    Physics();
    ~Physics();

    void start();  // the world steps from now on
    void pause();  // bodies keep their state; no steps, no contacts
    bool isRunning() const;

    BodyId addBody(const DisplayObjectPtr& object, const BodySpec& desc);
    void removeBody(BodyId id);  // idempotent; also when the object is removed
    bool exists(BodyId id) const;
    BodyId bodyOf(const DisplayObject* object) const;  // kNoBody when none
    DisplayObject* objectOf(BodyId id) const;

    void setType(BodyId id, BodyType type);
    BodyType type(BodyId id) const;
    void setSensor(BodyId id, bool sensor);
    bool isSensor(BodyId id) const;
    Vec2 linearVelocity(BodyId id) const;  // content units per second
    void setLinearVelocity(BodyId id, Vec2 velocity);
    float angularVelocity(BodyId id) const;  // degrees per second
    bool isAwake(BodyId id) const;           // false for a body Box2D has put to sleep, or none

    // Whether nothing moves: every dynamic body asleep, or slower than `maxSpeed` content
    // units per second and `maxSpin` degrees per second (a stack at rest that has not yet
    // slept). Static and kinematic bodies (moved by the game) never count.
    bool atRest(float maxSpeed, float maxSpin) const;

    void setContactListener(BodyId id, ContactListener listener);  // empty detaches
    bool hasContactListener(BodyId id) const;

    // One step of `dtSeconds`: drops bodies whose objects were removed, syncs objects that
    // game code moved into their bodies, steps the world, moves the objects of bodies that
    // are not static, then delivers the contacts the step queued. Does nothing while paused.
    void step(double dtSeconds);
    std::size_t bodyCount() const;
    b2World& world();  // for benchmarks and tests

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
