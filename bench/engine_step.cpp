// The cost of one engine frame with a stack of 40 dynamic pieces on a static base, next to
// a bare Box2D world stepping the same bodies, interleaved: the ratio is the engine's overhead. Sleep
// is off in every world, so each step solves the whole resting stack, as in the moments
// after a landing.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include "bench_support.h"
#include "engine/base/timers.h"
#include "engine/core/scene.h"
#include "engine/scene/physics.h"
#include "engine/scene/transitions.h"

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 8;  // 40 pieces
constexpr float kPiece = 20;
constexpr float kBaseTop = 400;
constexpr float kFirstColumnX = 110;

float pieceX(int column) { return kFirstColumnX + column * (kPiece + 5); }
float pieceY(int row) { return kBaseTop - kPiece / 2 - row * kPiece; }

engine::BodySpec bodySpec(engine::BodyType type, float width, float height) {
    engine::BodySpec desc;
    desc.type = type;
    engine::BodyPart part;
    part.polygon = {{-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2},
                    {-width / 2, height / 2}};
    part.friction = 0.5f;
    desc.parts.push_back(part);
    return desc;
}

// The same world built straight on Box2D, in metres.
void buildBareWorld(b2World& world) {
    const float m = engine::kUnitsPerMetre;
    b2BodyDef baseDef;
    baseDef.position.Set(160 / m, (kBaseTop + 10) / m);
    b2PolygonShape baseShape;
    baseShape.SetAsBox(150 / m, 10 / m);
    world.CreateBody(&baseDef)->CreateFixture(&baseShape, 0);
    b2PolygonShape pieceShape;
    pieceShape.SetAsBox(kPiece / 2 / m, kPiece / 2 / m);
    b2FixtureDef fixture;
    fixture.shape = &pieceShape;
    fixture.density = 1;
    fixture.friction = 0.5f;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(pieceX(column) / m, pieceY(row) / m);
            world.CreateBody(&def)->CreateFixture(&fixture);
        }
    }
}

// The bare side of every benchmark here: the same bodies straight on Box2D.
struct BareWorld {
    b2World world{b2Vec2(0, engine::kGravity)};
    BareWorld() {
        world.SetAllowSleeping(false);
        buildBareWorld(world);
    }
    void step() { world.Step(1.0f / 60.0f, 8, 3); }
};

// The pieces as the game makes them: display objects with bodies and contact listeners.
struct Stack {
    std::vector<engine::RectPtr> pieces;
    std::size_t contacts = 0;

    void build(engine::Engine& engine) {
        engine::Group& view = engine.scenes().view();
        auto& physics = engine.physics();
        physics.world().SetAllowSleeping(false);
        auto base = engine.newRect(view, 160, kBaseTop + 10, 300, 20, {0.4f, 0.3f, 0.2f, 1});
        physics.addBody(base, bodySpec(engine::BodyType::staticBody, 300, 20));
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < kRows; ++row) {
                auto piece = engine.newRect(view, pieceX(column), pieceY(row), kPiece, kPiece, {0.2f, 0.5f, 0.9f, 1});
                engine::BodyId id = physics.addBody(piece, bodySpec(engine::BodyType::dynamicBody, kPiece, kPiece));
                physics.setContactListener(id, [this](const engine::ContactEvent&) { ++contacts; });
                pieces.push_back(piece);
            }
        }
        physics.start();
    }
};

void BM_PhysicsStepAgainstBareBox2d(benchmark::State& state) {
    ScratchEngine engine;
    Stack stack;
    stack.build(*engine);
    BareWorld bare;
    SideBySide clock;
    for (auto _ : state) {
        clock.game([&] { engine->physics().step(1.0 / 60.0); });
        clock.bare([&] { bare.step(); });
        benchmark::ClobberMemory();
    }
    clock.report(state);
    state.counters["contacts"] = static_cast<double>(stack.contacts);
}
BENCHMARK(BM_PhysicsStepAgainstBareBox2d);

// A whole frame: input, timers (the level's polling timers), transitions, physics with
// contact delivery, network delivery.
void BM_EngineStepAgainstBareBox2d(benchmark::State& state) {
    ScratchEngine engine;
    Stack stack;
    stack.build(*engine);
    int polls = 0;
    for (double period : {50.0, 100.0, 1000.0, 1500.0, 2000.0}) {
        engine->timers().start(period, [&polls](engine::TimerEvent&) { ++polls; }, 0);
    }
    auto marker = engine->newRect(engine->scenes().view(), 20, 20, 10, 10, {1, 0, 0, 1});
    std::function<void()> sweep = [&] {
        marker->x = 20;
        engine::TweenSpec tween;
        tween.x = 300.0f;
        tween.timeMs = 2000;
        tween.onComplete = sweep;
        engine->transitions().to(marker, tween);
    };
    sweep();
    BareWorld bare;
    SideBySide clock;
    for (auto _ : state) {
        clock.game([&] { engine->step(); });
        clock.bare([&] { bare.step(); });
        benchmark::ClobberMemory();
    }
    clock.report(state);
    state.counters["contacts"] = static_cast<double>(stack.contacts);
    state.counters["polls"] = polls;
}
BENCHMARK(BM_EngineStepAgainstBareBox2d);

}  // namespace

BENCHMARK_MAIN();
