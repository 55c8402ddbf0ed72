// One full frame of a level (its timers and checks, the physics with contact delivery)
// with 10, 30 or 80 landed pieces, against bare Box2D stepping copies of the same bodies
// in the same run, interleaved step by step, with the same friction, sleeping and
// iterations. "awake" keeps every body awake in both worlds (the moments after a landing);
// "asleep" lets both worlds settle until every piece sleeps (a resting stack).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>

#include "bench_support.h"
#include "level_game.h"

namespace {

constexpr int kLevel = 2;  // no gate, no special object: the game's own frame
constexpr const char* kShape = "6";
constexpr float kShelfTop = 412;
constexpr int kStepsPerRun = 120;
constexpr int kMostSettlingSteps = 1200;

// Level 15's base is narrow, so the 30 pieces rest on a wide shelf at the base's height,
// itself a body that pieces land on.
void placeStack(game::LevelScene& scene, engine::Engine& engine, int count) {
    auto shelf = std::make_shared<game::Piece>();
    shelf->myName = "myBottomFloor";
    shelf->view = engine.newImage(scene.view(), "base-box.png", 300, 20, 160, kShelfTop + 10);
    engine::BodySpec shelfBody;
    shelfBody.type = engine::BodyType::staticBody;
    engine::BodyPart part;
    part.polygon = {{-150, -10}, {150, -10}, {150, 10}, {-150, 10}};
    part.friction = 1.5f;
    shelfBody.parts.push_back(part);
    scene.addFieldObject(shelf, shelfBody);

    const game::ShapeInfo* shape = game::findShape(kShape);
    const auto entries = game::anim::physicsProperties();
    const int columns = static_cast<int>(280 / (shape->offeredSize.x + 2));
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        {
            auto piece = std::make_shared<game::Piece>();
            piece->image = kShape;
            piece->myName = "shape";
            piece->notMadePhysicsFlag = 0;
            const float x = 160 + (column - (columns - 1) * 0.5f) * (shape->offeredSize.x + 2);
            const float y = kShelfTop - shape->offeredSize.y * (row + 0.5f);
            piece->view = engine.newImage(scene.view(), shape->imageFile, shape->offeredSize.x, shape->offeredSize.y, x, y);
            scene.addFieldObject(piece, game::pieceBodySpec(entries, kShape));
            piece->storingY = y;
            piece->collisionFlag = 1;
            piece->countingHeightFlag = 1;
            piece->storeY = y - shape->offeredSize.y * 0.5f;
            scene.pieces().push_back(piece);
            scene.attachCollisionHandler(piece);
        }
    }
}

// A world of copies of every body of `source`, in the same places, with the same fixtures.
std::unique_ptr<b2World> copyWorld(b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    copy->SetAllowSleeping(source.GetAllowSleeping());
    for (b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.angularVelocity = body->GetAngularVelocity();
        def.fixedRotation = body->IsFixedRotation();
        def.bullet = body->IsBullet();
        b2Body* made = copy->CreateBody(&def);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.isSensor = fixture->IsSensor();
            made->CreateFixture(&fixtureDef);
        }
    }
    return copy;
}

bool everyPieceSleeps(b2World& world) {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody && body->IsAwake()) return false;
    }
    return true;
}

struct Run {
    int pieces = 0;
    bool asleep = false;
    std::unique_ptr<BenchLevel> level;
    std::unique_ptr<b2World> bare;
    int stepsLeft = 0;

    void start() {
        bare.reset();
        level.reset();
        level = std::make_unique<BenchLevel>(kLevel);
        placeStack(level->scene(), level->engine(), pieces);
        b2World& world = level->engine().physics().world();
        world.SetAllowSleeping(asleep);
        if (asleep) {
            for (int i = 0; i < kMostSettlingSteps && !everyPieceSleeps(world); ++i) level->engine().step();
        }
        bare = copyWorld(world);
        for (b2Body* body = bare->GetBodyList(); body; body = body->GetNext()) body->SetAwake(!asleep);
        stepsLeft = kStepsPerRun;
    }
};

void BM_LevelStepAgainstBareBox2d(benchmark::State& state) {
    Run run;
    run.pieces = static_cast<int>(state.range(0));
    run.asleep = state.range(1) != 0;
    SideBySide clock;
    bool slept = true;
    for (auto _ : state) {
        if (run.stepsLeft == 0) {
            state.PauseTiming();
            run.start();
            slept = slept && (!run.asleep || everyPieceSleeps(run.level->engine().physics().world()));
            state.ResumeTiming();
        }
        --run.stepsLeft;
        clock.game([&] { run.level->engine().step(); });
        clock.bare([&] { run.bare->Step(static_cast<float>(engine::kStepMs / 1000.0), 8, 3); });
        benchmark::ClobberMemory();
    }
    clock.report(state);
    state.counters["pieces"] = run.pieces;
    state.counters["settled"] = slept ? 1 : 0;
}
BENCHMARK(BM_LevelStepAgainstBareBox2d)
    ->ArgNames({"pieces", "asleep"})
    ->ArgsProduct({{10, 30, 80}, {0, 1}})
    ->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
