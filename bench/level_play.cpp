// A level played headless for 60 s of game time: the player drops a piece on the middle
// of the base every second and the level runs to its end (or to the minute). The counter
// is game seconds per wall second. It has no bare floor: nothing bare plays a level, and
// bench_level_step gives the step's ratio against bare Box2D stepping the same bodies.
#include <benchmark/benchmark.h>

#include <chrono>

#include "level_game.h"

namespace {

constexpr double kGameSeconds = 60;
constexpr int kStepsPerSecond = 60;

// Drags the waiting piece from the spawn point to the middle and lets it go.
void dropInTheMiddle(engine::Engine& engine) {
    engine.postTouch(engine::TouchPhase::began, 160, 60);
    engine.step();
    engine.postTouch(engine::TouchPhase::moved, 160, 120);
    engine.step();
    engine.postTouch(engine::TouchPhase::ended, 160, 120);
    engine.step();
}

void BM_LevelPlayedForAMinute(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int levelNumber = static_cast<int>(state.range(0));
    double wallSeconds = 0, gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchLevel level(levelNumber);
        const double start = level.engine().nowMs();
        state.ResumeTiming();
        auto t0 = Clock::now();
        for (int second = 0; second < kGameSeconds; ++second) {
            dropInTheMiddle(level.engine());
            level.steps(kStepsPerSecond - 3);
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        gameSeconds += (level.engine().nowMs() - start) / 1000.0;
        state.PauseTiming();
        state.counters["heightCount"] = level.scene().heightCount();
        state.ResumeTiming();
    }
    state.counters["gameSecondsPerWallSecond"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.SetLabel("no bare floor (bench_level_step has the step's)");
}
// Level 2 without gate or special object; 14 with its bomb and blue squares.
BENCHMARK(BM_LevelPlayedForAMinute)->Arg(2)->Arg(14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
