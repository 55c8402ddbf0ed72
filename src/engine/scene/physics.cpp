// Rigid-body physics over Box2D.
//
// The world is kept in the display objects' own frame (y down) scaled to metres, so a
// body's position is its object's x, y (in the parent's units: the play field is one group
// that does not move) divided by kUnitsPerMetre and a positive Box2D angle
// turns clockwise on screen, like `rotation`. Box2D wants counter-clockwise polygons in a
// y-up frame; a polygon that is clockwise on screen with y down is exactly that, and Set()
// builds the convex hull anyway, so the given order is passed as it is.
//
// An object that game code moves is taken along by setting the body's transform, which is
// what a static body can do: it does not gain a velocity, and bodies in its way are pushed
// out by the solver over the next steps.
#include "engine/scene/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDegreesPerRadian = 57.29577951308232f;
// Below this area (square content units) a polygon has collapsed to a line or a point.
constexpr float kMinPolygonArea = 0.01f;

b2Vec2 toWorld(Vec2 p) { return {p.x / kUnitsPerMetre, p.y / kUnitsPerMetre}; }

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::staticBody: return b2_staticBody;
        case BodyType::kinematicBody: return b2_kinematicBody;
        case BodyType::dynamicBody: break;
    }
    return b2_dynamicBody;
}

BodyType fromBox2d(b2BodyType type) {
    switch (type) {
        case b2_staticBody: return BodyType::staticBody;
        case b2_kinematicBody: return BodyType::kinematicBody;
        case b2_dynamicBody: break;
    }
    return BodyType::dynamicBody;
}

float signedArea(const std::vector<Vec2>& polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// Throws for a part Box2D cannot take, rather than letting it assert or silently
// substitute a box.
void checkPart(const BodyPart& part) {
    if (part.radius > 0) return;
    const std::size_t n = part.polygon.size();
    if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        throw std::invalid_argument("physics: a body part needs a circle radius or 3 to 8 polygon vertices, got " +
                                    std::to_string(n));
    }
    if (std::fabs(signedArea(part.polygon)) < kMinPolygonArea) {
        throw std::invalid_argument("physics: a body part's polygon has no area");
    }
}

}  // namespace

struct Physics::Impl : b2ContactListener {
    struct Body {
        b2Body* body = nullptr;
        std::weak_ptr<DisplayObject> object;
        const DisplayObject* objectKey = nullptr;
        ContactListener listener;
        bool sensor = false;
        // The object's placement as the engine last wrote or read it; a difference means
        // game code moved the object.
        float x = 0, y = 0, rotation = 0;
    };

    struct QueuedContact {
        ContactEvent::Phase phase;
        BodyId a, b;
    };

    b2World world{b2Vec2(0, kGravity)};
    std::map<BodyId, Body> bodies;  // ordered by creation, for replays
    // The same bodies in the same order, for the passes of every step: walking a vector
    // costs far less than walking the map.
    std::vector<Body*> inOrder;
    std::unordered_map<const DisplayObject*, BodyId> byObject;
    std::vector<QueuedContact> queued;
    BodyId nextId = 1;
    bool running = false;
    // Box2D reports an ended contact for each touching contact of a body it destroys. The
    // removed body hears nothing more, but what it touched hears the contact end, as if it
    // had moved away. Closing the world reports nothing.
    bool closing = false;

    Impl() { world.SetContactListener(this); }

    static BodyId idOf(b2Fixture* fixture) {
        return static_cast<BodyId>(fixture->GetBody()->GetUserData().pointer);
    }

    void BeginContact(b2Contact* contact) override { queue(ContactEvent::Phase::began, contact); }
    void EndContact(b2Contact* contact) override {
        if (!closing) queue(ContactEvent::Phase::ended, contact);
    }
    void queue(ContactEvent::Phase phase, b2Contact* contact) {
        queued.push_back({phase, idOf(contact->GetFixtureA()), idOf(contact->GetFixtureB())});
    }

    Body* find(BodyId id) {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }
    const Body* find(BodyId id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }

    void remove(BodyId id) {
        auto it = bodies.find(id);
        if (it == bodies.end()) return;
        world.DestroyBody(it->second.body);
        byObject.erase(it->second.objectKey);
        inOrder.erase(std::find(inOrder.begin(), inOrder.end(), &it->second));
        bodies.erase(it);
    }

    // The object of a body whose weak pointer has not expired is alive (everything here runs
    // on the game's one thread), so the passes of every step read it through `objectKey`
    // rather than paying for a lock of the weak pointer per body.
    const DisplayObject* liveObject(const Body& entry) const {
        return entry.object.expired() ? nullptr : entry.objectKey;
    }

    bool anyGoneOrMoved() const {
        for (const Body* body : inOrder) {
            const Body& entry = *body;
            const DisplayObject* object = liveObject(entry);
            if (!object || object->isRemoved()) return true;
            if (object->x != entry.x || object->y != entry.y || object->rotation != entry.rotation) return true;
        }
        return false;
    }

    void removeOrphans() {
        std::vector<BodyId> gone;
        for (auto& [id, entry] : bodies) {
            const DisplayObject* object = liveObject(entry);
            if (!object || object->isRemoved()) gone.push_back(id);
        }
        for (BodyId id : gone) remove(id);
    }

    // A moved static body does not wake what it touches or runs into; without this a
    // resting stack would sleep through a bar turning into it.
    void wakeAround(b2Body* body) {
        struct Waker : b2QueryCallback {
            b2Body* self;
            bool ReportFixture(b2Fixture* fixture) override {
                if (fixture->GetBody() != self) fixture->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        waker.self = body;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2AABB box = f->GetAABB(child);
                world.QueryAABB(&waker, box);
            }
        }
    }

    void syncMovedObjects() {
        for (auto& [id, entry] : bodies) {
            const DisplayObject* object = liveObject(entry);
            if (!object) continue;
            if (object->x == entry.x && object->y == entry.y && object->rotation == entry.rotation) continue;
            entry.x = object->x;
            entry.y = object->y;
            entry.rotation = object->rotation;
            entry.body->SetTransform(toWorld({entry.x, entry.y}), entry.rotation / kDegreesPerRadian);
            if (entry.body->GetType() == b2_dynamicBody) {
                entry.body->SetAwake(true);
            } else {
                wakeAround(entry.body);
            }
        }
    }

    void moveObjects() {
        for (Body* body : inOrder) {
            Body& entry = *body;
            if (entry.body->GetType() == b2_staticBody) continue;
            const b2Vec2& p = entry.body->GetPosition();
            const decltype(entry.x) x = p.x * kUnitsPerMetre, y = p.y * kUnitsPerMetre;
            const decltype(entry.rotation) rotation = entry.body->GetAngle() * kDegreesPerRadian;
            // Unmoved (a sleeping piece): the object already shows this place, as the sync
            // before the step made sure, so it is not even looked up.
            if (x == entry.x && y == entry.y && rotation == entry.rotation) continue;
            auto object = entry.object.lock();
            if (!object) continue;
            object->x = entry.x = x;
            object->y = entry.y = y;
            object->rotation = entry.rotation = rotation;
        }
    }

    // A body whose object was removed (possibly by an earlier listener of this delivery)
    // goes at once rather than before the next step, so it hears nothing more.
    bool isGone(BodyId id) {
        Body* entry = find(id);
        if (!entry) return true;
        auto object = entry->object.lock();
        if (object && !object->isRemoved()) return false;
        remove(id);
        return true;
    }

    // Nothing begins with a body that is gone, but a contact with it still ends (the event
    // then has no other object).
    void deliverOne(ContactEvent::Phase phase, BodyId self, BodyId other) {
        if (isGone(self)) return;
        const bool partnerGone = isGone(other);
        if (partnerGone && phase == ContactEvent::Phase::began) return;
        Body* target = find(self);
        if (!target->listener) return;
        ContactEvent event;
        event.phase = phase;
        event.self = self;
        event.other = other;
        event.otherObject = partnerGone ? nullptr : find(other)->object.lock().get();
        // A copy: the listener may detach itself or remove its own body.
        ContactListener listener = target->listener;
        listener(event);
    }

    // Began contacts first, then ended ones, each to both bodies, which an earlier listener
    // may have removed.
    void deliverContacts() {
        std::vector<QueuedContact> batch;
        batch.swap(queued);
        for (ContactEvent::Phase phase : {ContactEvent::Phase::began, ContactEvent::Phase::ended}) {
            for (const QueuedContact& contact : batch) {
                if (contact.phase != phase) continue;
                deliverOne(phase, contact.a, contact.b);
                deliverOne(phase, contact.b, contact.a);
            }
        }
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() {
    // Destroying the world reports nothing to the listener, but keep it quiet regardless.
    impl_->closing = true;
}

void Physics::start() { impl_->running = true; }
void Physics::pause() { impl_->running = false; }
bool Physics::isRunning() const { return impl_->running; }

BodyId Physics::addBody(const DisplayObjectPtr& object, const BodySpec& desc) {
    if (!object) throw std::invalid_argument("physics: a body needs a display object");
    if (desc.parts.empty()) throw std::invalid_argument("physics: a body needs at least one part");
    for (const BodyPart& part : desc.parts) checkPart(part);

    // One object, one body: a second body replaces the first.
    removeBody(bodyOf(object.get()));

    const BodyId id = impl_->nextId++;
    b2BodyDef def;
    def.type = toBox2d(desc.type);
    def.position = toWorld({object->x, object->y});
    def.angle = object->rotation / kDegreesPerRadian;
    def.userData.pointer = static_cast<uintptr_t>(id);
    b2Body* body = impl_->world.CreateBody(&def);

    for (const BodyPart& part : desc.parts) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2FixtureDef fixture;
        if (part.radius > 0) {
            circle.m_radius = part.radius / kUnitsPerMetre;
            fixture.shape = &circle;
        } else {
            std::vector<b2Vec2> vertices;
            vertices.reserve(part.polygon.size());
            for (const Vec2& v : part.polygon) vertices.push_back(toWorld(v));
            polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
            fixture.shape = &polygon;
        }
        fixture.density = part.density;
        fixture.friction = part.friction;
        fixture.restitution = part.bounce;
        fixture.isSensor = desc.isSensor;
        body->CreateFixture(&fixture);
    }

    Impl::Body entry;
    entry.body = body;
    entry.object = object;
    entry.objectKey = object.get();
    entry.sensor = desc.isSensor;
    entry.x = object->x;
    entry.y = object->y;
    entry.rotation = object->rotation;
    Impl::Body& added = impl_->bodies.emplace(id, std::move(entry)).first->second;
    impl_->inOrder.push_back(&added);  // ids only rise, so the order holds
    impl_->byObject[object.get()] = id;
    return id;
}

void Physics::removeBody(BodyId id) { impl_->remove(id); }

bool Physics::exists(BodyId id) const { return impl_->find(id) != nullptr; }

BodyId Physics::bodyOf(const DisplayObject* object) const {
    auto it = impl_->byObject.find(object);
    return it == impl_->byObject.end() ? kNoBody : it->second;
}

DisplayObject* Physics::objectOf(BodyId id) const {
    const Impl::Body* entry = impl_->find(id);
    return entry ? entry->object.lock().get() : nullptr;
}

void Physics::setType(BodyId id, BodyType type) {
    Impl::Body* entry = impl_->find(id);
    if (!entry || entry->body->GetType() == toBox2d(type)) return;
    entry->body->SetType(toBox2d(type));
    entry->body->SetAwake(true);
}

BodyType Physics::type(BodyId id) const {
    const Impl::Body* entry = impl_->find(id);
    return entry ? fromBox2d(entry->body->GetType()) : BodyType::staticBody;
}

void Physics::setSensor(BodyId id, bool sensor) {
    Impl::Body* entry = impl_->find(id);
    if (!entry || entry->sensor == sensor) return;
    entry->sensor = sensor;
    for (b2Fixture* f = entry->body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
    entry->body->SetAwake(true);
}

bool Physics::isSensor(BodyId id) const {
    const Impl::Body* entry = impl_->find(id);
    return entry && entry->sensor;
}

Vec2 Physics::linearVelocity(BodyId id) const {
    const Impl::Body* entry = impl_->find(id);
    if (!entry) return {};
    const b2Vec2& v = entry->body->GetLinearVelocity();
    return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}

void Physics::setLinearVelocity(BodyId id, Vec2 velocity) {
    Impl::Body* entry = impl_->find(id);
    if (!entry) return;
    entry->body->SetLinearVelocity(toWorld(velocity));
    if (entry->body->GetType() != b2_staticBody) entry->body->SetAwake(true);
}

float Physics::angularVelocity(BodyId id) const {
    const Impl::Body* entry = impl_->find(id);
    return entry ? entry->body->GetAngularVelocity() * kDegreesPerRadian : 0.0f;
}

bool Physics::isAwake(BodyId id) const {
    const Impl::Body* entry = impl_->find(id);
    return entry && entry->body->IsAwake();
}

bool Physics::atRest(float maxSpeed, float maxSpin) const {
    const float maxMetres = maxSpeed / kUnitsPerMetre;
    const float maxRadians = maxSpin / kDegreesPerRadian;
    for (const Impl::Body* entry : impl_->inOrder) {
        const b2Body& body = *entry->body;
        if (body.GetType() != b2_dynamicBody || !body.IsAwake()) continue;
        if (body.GetLinearVelocity().Length() >= maxMetres) return false;
        if (std::fabs(body.GetAngularVelocity()) >= maxRadians) return false;
    }
    return true;
}

void Physics::setContactListener(BodyId id, ContactListener listener) {
    Impl::Body* entry = impl_->find(id);
    if (entry) entry->listener = std::move(listener);
}

bool Physics::hasContactListener(BodyId id) const {
    const Impl::Body* entry = impl_->find(id);
    return entry && static_cast<bool>(entry->listener);
}

void Physics::step(double dtSeconds) {
    if (!impl_->running) return;
    // Most steps (a resting stack) have neither: one look instead of the two passes.
    if (impl_->anyGoneOrMoved()) {
        impl_->removeOrphans();
        impl_->syncMovedObjects();
    }
    impl_->world.Step(static_cast<float>(dtSeconds), kVelocityIterations, kPositionIterations);
    impl_->moveObjects();
    impl_->deliverContacts();
}

std::size_t Physics::bodyCount() const { return impl_->bodies.size(); }

b2World& Physics::world() { return impl_->world; }

}  // namespace engine
