// One full frame of level 15 (its timers and checks, the physics with contact delivery)
// with 30 landed pieces in play, against bare Box2D stepping copies of the same bodies in
// the same run. The counters give both costs per step and their ratio, the price of the
// game's frame over the physics alone.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>

#include "level_game.h"

namespace {

constexpr int kLevel = 15;
constexpr int kColumns = 6;
constexpr int kRows = 5;  // 30 pieces
constexpr const char* kShape = "6";
constexpr float kShelfTop = 412;
// The level's bomb comes 4 s into play; each run of steps ends well before it.
constexpr int kStepsPerRun = 120;

// Level 15's base is narrow, so the 30 pieces rest on a wide shelf at the base's height,
// itself a body that pieces land on.
void placeStack(game::LevelScene& scene, engine::Engine& engine) {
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
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            auto piece = std::make_shared<game::Piece>();
            piece->image = kShape;
            piece->myName = "shape";
            piece->notMadePhysicsFlag = 0;
            const float x = 160 + (column - (kColumns - 1) * 0.5f) * (shape->offeredSize.x + 2);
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

struct Run {
    std::unique_ptr<BenchLevel> level;
    std::unique_ptr<b2World> bare;
    int stepsLeft = 0;

    void start() {
        bare.reset();
        level.reset();
        level = std::make_unique<BenchLevel>(kLevel);
        placeStack(level->scene(), level->engine());
        bare = copyWorld(level->engine().physics().world());
        stepsLeft = kStepsPerRun;
    }
};

void BM_Level15StepAgainstBareBox2d(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Run run;
    double levelSeconds = 0, bareSeconds = 0;
    std::size_t pieces = 0;
    for (auto _ : state) {
        if (run.stepsLeft == 0) {
            state.PauseTiming();
            run.start();
            state.ResumeTiming();
        }
        --run.stepsLeft;
        auto t0 = Clock::now();
        run.level->engine().step();
        auto t1 = Clock::now();
        run.bare->Step(static_cast<float>(engine::kStepMs / 1000.0), 8, 3);
        auto t2 = Clock::now();
        levelSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        pieces = run.level->scene().pieces().size();
        benchmark::ClobberMemory();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["levelStepUs"] = levelSeconds / steps * 1e6;
    state.counters["bareStepUs"] = bareSeconds / steps * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? levelSeconds / bareSeconds : 0;
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_Level15StepAgainstBareBox2d)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
