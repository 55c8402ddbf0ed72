// One full frame of a level (its timers and checks, the physics with contact delivery)
// with 10, 30 or 80 landed pieces, against bare Box2D stepping copies of the same bodies
// in the same run, interleaved step by step, with the same friction, sleeping and
// iterations. "awake" keeps every body awake in both worlds (the moments after a landing);
// "asleep" lets both worlds settle until every piece sleeps (a resting stack).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "bench_support.h"
#include "level_game.h"

namespace {

constexpr int kLevel = 2;  // no gate, no special object: the game's own frame
constexpr const char* kShape = "6";
constexpr float kShelfTop = 412;
constexpr int kStepsPerRun = 120;
constexpr int kMostSettlingSteps = 1200;

// Rows of pieces the stack may have: five rows of this shape end below level 2's target
// line, so the stack never starts the count-down that would win the level and clear the
// field. More pieces make the shelf wider instead (past the screen's edges, which nothing
// in a step minds: a piece falls off only below the base).
constexpr int kMostRows = 5;
constexpr float kShelfMargin = 20;

// The pieces rest on a wide shelf at the base's height, itself a body that pieces land on.
void placeStack(game::LevelScene& scene, engine::Engine& engine, int count) {
    const game::ShapeInfo* shape = game::findShape(kShape);
    const float pitch = shape->offeredSize.x + 2;
    const int columns = std::max(static_cast<int>(280 / pitch), (count + kMostRows - 1) / kMostRows);
    const float halfShelf = std::max(150.0f, (columns * pitch + kShelfMargin) * 0.5f);
    auto shelf = std::make_shared<game::Piece>();
    shelf->myName = "myBottomFloor";
    shelf->view = engine.newImage(scene.view(), "base-box.png", halfShelf * 2, 20, 160, kShelfTop + 10);
    engine::BodySpec shelfBody;
    shelfBody.type = engine::BodyType::staticBody;
    engine::BodyPart part;
    part.polygon = {{-halfShelf, -10}, {halfShelf, -10}, {halfShelf, 10}, {-halfShelf, 10}};
    part.friction = 1.5f;
    shelfBody.parts.push_back(part);
    scene.addFieldObject(shelf, shelfBody);

    const auto entries = game::anim::physicsProperties();
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        {
            auto piece = std::make_shared<game::Piece>();
            piece->image = kShape;
            piece->myName = "shape";
            piece->notMadePhysicsFlag = 0;
            const float x = 160 + (column - (columns - 1) * 0.5f) * pitch;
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
    int dynamicBodies = 0;

    void start() {
        bare.reset();
        level.reset();
        level = std::make_unique<BenchLevel>(kLevel);
        placeStack(level->scene(), level->engine(), pieces);
        // The waiting piece would drop on its own after a few seconds and land on the
        // stack, waking it: the stack is measured with a player who holds off.
        level->scene().pauseAutoDrop();
        b2World& world = level->engine().physics().world();
        world.SetAllowSleeping(asleep);
        if (asleep) {
            for (int i = 0; i < kMostSettlingSteps && !everyPieceSleeps(world); ++i) level->engine().step();
        }
        bare = copyWorld(world);
        dynamicBodies = 0;
        for (b2Body* body = bare->GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() == b2_dynamicBody) ++dynamicBodies;
        }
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
            // Every piece still in the world, and asleep where asked: a stack that lost pieces
            // or ended the level would measure an emptier world than it claims.
            slept = slept && run.dynamicBodies == run.pieces &&
                    (!run.asleep || everyPieceSleeps(run.level->engine().physics().world()));
            state.ResumeTiming();
        }
        --run.stepsLeft;
        clock.game([&] { run.level->engine().step(); });
        clock.bare([&] { run.bare->Step(static_cast<float>(engine::kStepMs / 1000.0), 8, 3); });
        benchmark::ClobberMemory();
    }
    clock.report(state);
    state.counters["pieces"] = run.pieces;
    state.counters["bodies"] = run.dynamicBodies;
    state.counters["settled"] = slept ? 1 : 0;
}
BENCHMARK(BM_LevelStepAgainstBareBox2d)
    ->ArgNames({"pieces", "asleep"})
    ->ArgsProduct({{10, 30, 80}, {0, 1}})
    ->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
